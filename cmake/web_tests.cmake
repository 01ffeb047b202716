# Tests of the browser build, run from the desktop's build: `make web` has built build-web.
set(WEB_BUILD ${CMAKE_SOURCE_DIR}/build-web)

# The key translation, the gamepads and the touch answers of the page are plain code, tested
# here without a browser, against a root of the page's host's own folders and the rules'
# bindings the tests type.
add_executable(test_web tests/web/web_keys_test.cpp tests/web/gamepad_changes_test.cpp
               tests/web/keys_line_test.cpp tests/web/touch_answers_test.cpp
               src/hosts/web/web_keys.cpp src/hosts/web/gamepad_changes.cpp
               src/hosts/web/keys_line.cpp src/hosts/web/touch_answers.cpp)
set(TAMBOREL_SEES_web_host_test ${TAMBOREL_SEES_web_host} rules)
tamborel_include_root(web_host_test WEB_HOST_ROOT)
target_include_directories(test_web PRIVATE ${WEB_HOST_ROOT} tests)
target_link_libraries(test_web PRIVATE tamborel_platform_checked GTest::gtest_main)
target_compile_options(test_web PRIVATE ${WARNINGS} ${WARNINGS_AS_ERRORS} ${SANITIZERS})
target_link_options(test_web PRIVATE ${SANITIZERS})
gtest_discover_tests(test_web DISCOVERY_TIMEOUT 60)

# A phone, as the touch controls make it, walks the whole game on the headless host.
add_executable(test_web_walk tests/web/touch_ways_test.cpp ${TAMBOREL_TEST_SUPPORT_SOURCES}
               src/hosts/web/touch_answers.cpp)
target_include_directories(test_web_walk PRIVATE src tests)
target_link_libraries(test_web_walk PRIVATE tamborel_game_checked tamborel_headless_checked
                      GTest::gtest_main)
target_compile_options(test_web_walk PRIVATE ${WARNINGS} ${WARNINGS_AS_ERRORS})
gtest_discover_tests(test_web_walk DISCOVERY_TIMEOUT 60
                     PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")

# The same scripted run natively and in WebAssembly under node: the same summary, the same bytes.
add_executable(scripted_run tests/web/scripted_run.cpp ${TAMBOREL_TEST_SUPPORT_SOURCES})
target_include_directories(scripted_run PRIVATE tests)
target_link_libraries(scripted_run PRIVATE tamborel_game_checked tamborel_headless_checked
                      tamborel_replay_checked)
target_compile_options(scripted_run PRIVATE ${WARNINGS} ${WARNINGS_AS_ERRORS})
add_test(NAME web_same_bytes_as_native
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/web/same_bytes.sh $<TARGET_FILE:scripted_run>
                 ${WEB_BUILD})
set_tests_properties(web_same_bytes_as_native PROPERTIES TIMEOUT 300)

# Play taken back and played again in WebAssembly as the page runs it: the straight run's frames.
add_test(NAME web_rewind_in_wasm
         COMMAND env NODE_PATH=/usr/share/nodejs node --no-experimental-fetch
                 ${WEB_BUILD}/rewind_run.js)
set_tests_properties(web_rewind_in_wasm PROPERTIES TIMEOUT 300)

add_test(NAME web_page_in_chromium
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/web/page.sh $<TARGET_FILE:scripted_run> ${WEB_BUILD})
set_tests_properties(web_page_in_chromium PROPERTIES TIMEOUT 300)

# Scripted gamepads in place of the browser's, in headless Chromium.
add_test(NAME web_gamepads_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/gamepads_test.py ${WEB_BUILD}/web)
set_tests_properties(web_gamepads_in_chromium PROPERTIES TIMEOUT 300)

# The page's storage: two tabs of one profile, storage refusing or cleared, the files' size limit.
add_test(NAME web_storage_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/storage_test.py ${WEB_BUILD}/web)
set_tests_properties(web_storage_in_chromium PROPERTIES TIMEOUT 300)

# A screen drawn while the canvas has no size, shown once it has one.
add_test(NAME web_canvas_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/canvas_test.py ${WEB_BUILD}/web)
set_tests_properties(web_canvas_in_chromium PROPERTIES TIMEOUT 300)

# The keys line, the boss key's disguise, the end of the game and a failed start, in Chromium.
add_test(NAME web_page_behaviour_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/page_behaviour_test.py
                 ${WEB_BUILD}/web)
set_tests_properties(web_page_behaviour_in_chromium PROPERTIES TIMEOUT 300)

# Replays in Chromium: saved by the page's button, a native one played to the same table, bad
# files refused.
add_test(NAME web_replays_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/replay_test.py ${WEB_BUILD}/web
                 $<TARGET_FILE:scripted_run> $<TARGET_FILE:replay_bench>)
set_tests_properties(web_replays_in_chromium PROPERTIES TIMEOUT 300)

# The page on a phone, in both orientations: answers tapped, both clusters held at once, a name
# typed into the text field, and no scrolling or zooming under touches.
add_test(NAME web_touch_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/touch_test.py ${WEB_BUILD}/web)
set_tests_properties(web_touch_in_chromium PROPERTIES TIMEOUT 300)

# Installable, and opening with no network once served.
add_test(NAME web_offline_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/offline_test.py ${WEB_BUILD}/web)
set_tests_properties(web_offline_in_chromium PROPERTIES TIMEOUT 300)

# Purple handed to the computer by the page's control: its pieces move while no purple key is
# typed; then it is handed back.
add_test(NAME web_partner_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/partner_test.py ${WEB_BUILD}/web)
set_tests_properties(web_partner_in_chromium PROPERTIES TIMEOUT 300)

# Playing with a friend through a relay on 127.0.0.1: page with page, and the window under Xvfb
# hosting with the page joining, to the same table; either side leaving mid-game; the page joining
# the window's own port, the window stopped and going on meanwhile; the relay ended mid-game; a
# room that is not open, a relay that is not there, an address that cannot be read.
add_test(NAME web_network_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/network_test.py ${WEB_BUILD}/web
                 $<TARGET_FILE:tamborel-relay> $<TARGET_FILE:tamborel>)
set_tests_properties(web_network_in_chromium PROPERTIES TIMEOUT 600)

# The partner's two controls on a phone, landscape and portrait: under their clusters,
# thumb-sized, over nothing else, and each hands its colour to the computer and back in a game.
add_test(NAME web_partner_touch_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/partner_touch_test.py
                 ${WEB_BUILD}/web)
set_tests_properties(web_partner_touch_in_chromium PROPERTIES TIMEOUT 300)

# A phone through every page by touch alone, a wrong answer and a key prompt left by their own
# answers, Begin at half a second, the bar thumb-sized and on the screen both ways held.
add_test(NAME web_phone_walk_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/phone_walk_test.py
                 ${WEB_BUILD}/web)
set_tests_properties(web_phone_walk_in_chromium PROPERTIES TIMEOUT 300)

# The installed page updates whole: a build served after another shows within one reload, the
# open page says a new version is ready, and no page runs another build's script.
add_test(NAME web_updates_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/update_test.py ${WEB_BUILD}/web)
set_tests_properties(web_updates_in_chromium PROPERTIES TIMEOUT 300)

# Real time kept however many keys come: a replay with a key every four frames, and the partner
# on both colours.
add_test(NAME web_pace_in_chromium
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/pace_test.py ${WEB_BUILD}/web)
set_tests_properties(web_pace_in_chromium PROPERTIES TIMEOUT 300)

# The world table from the page, a real tamborel-scores on 127.0.0.1 with its table in a
# temporary SQLite file: the tables with a name holding <script>, "watch" playing the run to the
# desktop's table, a run sent by the page's button and ranked, today's game, calm failures.
if(TARGET tamborel-scores)
    add_test(NAME web_scores_in_chromium
             COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/scores_test.py
                     ${WEB_BUILD}/web $<TARGET_FILE:tamborel-scores> $<TARGET_FILE:scripted_run>
                     $<TARGET_FILE:replay_bench>)
    set_tests_properties(web_scores_in_chromium PROPERTIES TIMEOUT 600)
endif()
