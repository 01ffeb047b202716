# Tests of the browser build, run from the desktop's build: `make web` has built build-web.
set(WEB_BUILD ${CMAKE_SOURCE_DIR}/build-web)

# tamborel_chromium_test(NAME SCRIPT [TIMEOUT SECONDS] [ARGUMENT...]): web_NAME_in_chromium, which
# runs tests/web/SCRIPT.py on the page's folder and the arguments after it (300 s unless told).
function(tamborel_chromium_test name script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIMEOUT" "")
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 300)
    endif()
    add_test(NAME web_${name}_in_chromium
             COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/${script}.py ${WEB_BUILD}/web
                     ${arg_UNPARSED_ARGUMENTS})
    set_tests_properties(web_${name}_in_chromium PROPERTIES TIMEOUT ${arg_TIMEOUT})
endfunction()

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
tamborel_chromium_test(gamepads gamepads_test)

# The page's storage: two tabs of one profile, storage refusing or cleared, the files' size limit.
tamborel_chromium_test(storage storage_test)

# A screen drawn while the canvas has no size, shown once it has one.
tamborel_chromium_test(canvas canvas_test)

# The keys line, the boss key's disguise, the end of the game and a failed start, in Chromium.
tamborel_chromium_test(page_behaviour page_behaviour_test)

# Replays in Chromium: saved by the page's button, a native one played to the same table, bad
# files refused.
tamborel_chromium_test(replays replay_test $<TARGET_FILE:scripted_run> $<TARGET_FILE:replay_bench>)

# The page on a phone, in both orientations: answers tapped, both clusters held at once, a name
# typed into the text field, and no scrolling or zooming under touches.
tamborel_chromium_test(touch touch_test)

# Installable, and opening with no network once served.
tamborel_chromium_test(offline offline_test)

# Purple handed to the computer by the page's control: its pieces move while no purple key is
# typed; then it is handed back.
tamborel_chromium_test(partner partner_test)

# Playing with a friend through a relay on 127.0.0.1: page with page, and the window under Xvfb
# hosting with the page joining, to the same table; either side leaving mid-game; the page joining
# the window's own port, the window stopped and going on meanwhile; the relay ended mid-game; a
# room that is not open, a relay that is not there, an address that cannot be read.
tamborel_chromium_test(network network_test TIMEOUT 600
                       $<TARGET_FILE:tamborel-relay> $<TARGET_FILE:tamborel>)

# The partner's two controls on a phone, landscape and portrait: under their clusters,
# thumb-sized, over nothing else, and each hands its colour to the computer and back in a game.
tamborel_chromium_test(partner_touch partner_touch_test)

# A phone through every page by touch alone, a wrong answer and a key prompt left by their own
# answers, Begin at half a second, the bar thumb-sized and on the screen both ways held.
tamborel_chromium_test(phone_walk phone_walk_test)

# The installed page updates whole: a build served after another shows within one reload, the
# open page says a new version is ready, and no page runs another build's script.
tamborel_chromium_test(updates update_test)

# Real time kept however many keys come: a replay with a key every four frames, and the partner
# on both colours.
tamborel_chromium_test(pace pace_test)

# The world table from the page, a real tamborel-scores on 127.0.0.1 with its table in a
# temporary SQLite file: the tables with a name holding <script>, "watch" playing the run to the
# desktop's table, a run sent by the page's button and ranked, today's game, calm failures.
if(TARGET tamborel-scores)
    tamborel_chromium_test(scores scores_test TIMEOUT 600 $<TARGET_FILE:tamborel-scores>
                           $<TARGET_FILE:scripted_run> $<TARGET_FILE:replay_bench>)
endif()
