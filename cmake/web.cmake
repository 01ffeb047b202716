# The browser build, with Emscripten: the same game library compiled to WebAssembly, the page
# (build-web/web: index.html, index.js, index.wasm and the icon), and for node the scripted run
# and the benchmark that check the wasm build against the native one.
#   emcmake cmake -S . -B build-web && cmake --build build-web

set(WARNINGS -Wall -Wextra -Wpedantic)
include(cmake/sources.cmake)
# As on the desktop: single precision rounded after every operation. The quit request is an
# exception; only the functions below catch one, which spares every other call the slow path
# through JavaScript that a catching function needs. A new `catch` in the game belongs here,
# by its mangled name (llvm-nm on the object file), or it aborts the page instead.
set(WEB_CATCHING
    main
    # where running out of memory while a file is read or written is a calm failure
    _Z13readFileBytesRKNSt3__24__fs10filesystem4pathEm
    _Z11stagedBytesim
    _Z9writeLineR10TextWriterNSt3__217basic_string_viewIcNS1_11char_traitsIcEEEE
    _Z11reserveTextR10TextWriterm
    _Z14updateTextFileRK9TextFilesRKNSt3__212basic_stringIcNS2_11char_traitsIcEENS2_9allocatorIcEEEERKNS2_8functionIFNS2_8optionalIS8_EER9FileBytesEEEm
    # the network game's host, which says goodbye to the other player at a quit request
    _ZN3net12RollbackHost5frameERK6ScreenRNSt3__25dequeINS4_12basic_stringIcNS4_11char_traitsIcEENS4_9allocatorIcEEEENS9_ISB_EEEEd
    _ZN3net12RollbackHost10playLeavesEv
    # the play loop, which goes back to a state saved when the network game's host asks, and
    # the recording, which forgets the frames taken back
    _Z11runMainLoopR4Game
    _ZN13RecordingHost5frameERK6ScreenRNSt3__25dequeINS3_12basic_stringIcNS3_11char_traitsIcEENS3_9allocatorIcEEEENS8_ISA_EEEEd
    _ZN13RecordingHost10playLeavesEv
    # the run of play taken back, which ends at a quit request
    _Z11runToItsEndR4Host
    # the benchmark's game, which ends at a quit request
    _ZN12_GLOBAL__N_14playER4GameR12HeadlessHostdRNS_7FiguresE)
list(JOIN WEB_CATCHING "','" WEB_CATCHING_LIST)
set(WEB_EXCEPTIONS -fexceptions "-sEXCEPTION_CATCHING_ALLOWED=['${WEB_CATCHING_LIST}']")
add_compile_options(-O3 ${WEB_EXCEPTIONS})
add_link_options(-O3 ${WEB_EXCEPTIONS} -sALLOW_MEMORY_GROWTH=1)

# The platform and the game from the same lists as on the desktop; the browser host apart, as
# the window host is there: it sees only the platform.
tamborel_add_libraries("" OPTIONS ${WARNINGS})
tamborel_add_layer(web_host "" "${WARNINGS}" tamborel_platform)
tamborel_add_layer(page_link "" "${WARNINGS}" tamborel_network)
# The relay the page's "play with a friend" asks for a room, HOST:PORT; empty: the page's own
# host, port 7421. A link's ?relay=HOST:PORT is taken first.
set(TAMBOREL_WEB_RELAY "" CACHE STRING "the relay of the page's network game, HOST:PORT")
# The world table the page offers to send runs to and takes today's game from, HOST:PORT; empty:
# none, unless a link's ?scores=HOST:PORT names one.
set(TAMBOREL_WEB_SCORES "" CACHE STRING "the world table of the page, HOST:PORT")
# The world table's answers read as the desktop reads them; the page asks with fetch, so the
# desktop's requests (Boost.Beast) stay out.
list(FILTER TAMBOREL_SOURCES_scores_client EXCLUDE REGEX "/http_request\\.cpp$")
tamborel_add_layer(scores_client "" "${WARNINGS}")

# The frame sleeps through Asyncify, so that the game's loops stay as they are. Asyncify makes
# every function that may be on the stack at a sleep able to pause; library functions that never
# are, but reach a call through a pointer, are left as they are (names as in the wasm, ' ' as '.').
# Only names in the program belong on the list (any other is a warning): the streams' and stdio's
# apart, for the one program that has them.
set(WEB_NEVER_PAUSED
    operator.new* std::__2::basic_* __cxxabiv1::* *printf* out pad fmt_fp __towrite
    __dynamic_cast __cxa_* std::terminate* std::logic_error* std::runtime_error*)
set(WEB_NEVER_PAUSED_STREAMS
    std::__2::num_* std::__2::__num* std::__2::ctype* std::__2::time_* std::__2::locale*
    std::__2::istreambuf* std::__2::ostreambuf* *scanf* fwrite fflush fclose fread __toread
    __ftello* __fseeko* strtox* __floatscan scanexp __cxx_global_array_dtor*)
# The files' lock and their storage in the page wait for the browser as well (text_file.cpp), and
# the page's frame sleeps until a key wakes it (web_host.cpp), and the network game's link until a
# message comes, or a relay answers (page_link.cpp).
function(web_async variable)
    list(JOIN ARGN "','" never_paused)
    set(${variable} -sASYNCIFY=1
        "-sASYNCIFY_IMPORTS=['emscripten_sleep','takeTabsLock','keepInStorage','sleepUntilWoken','waitForLink','relayAnswers']"
        "-sASYNCIFY_REMOVE=['${never_paused}']"
        # Pixel loops kept out of line stay out: not inlined into their one caller, which pauses.
        -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=20 PARENT_SCOPE)
endfunction()
web_async(WEB_ASYNC ${WEB_NEVER_PAUSED})
web_async(WEB_ASYNC_STREAMS ${WEB_NEVER_PAUSED} ${WEB_NEVER_PAUSED_STREAMS})

set(WEB_PAGE_FILES ${CMAKE_SOURCE_DIR}/src/hosts/web/shell.html
                   ${CMAKE_SOURCE_DIR}/src/hosts/web/updates_page.js
                   ${CMAKE_SOURCE_DIR}/src/hosts/web/page_signals.js
                   ${CMAKE_SOURCE_DIR}/src/hosts/web/touch.js
                   ${CMAKE_SOURCE_DIR}/src/hosts/web/page.js
                   ${CMAKE_SOURCE_DIR}/src/hosts/web/replay_page.js
                   ${CMAKE_SOURCE_DIR}/src/hosts/web/partner_page.js
                   ${CMAKE_SOURCE_DIR}/src/hosts/web/network_page.js
                   ${CMAKE_SOURCE_DIR}/src/hosts/web/scores_page.js
                   ${CMAKE_SOURCE_DIR}/src/hosts/web/manifest.webmanifest
                   ${CMAKE_SOURCE_DIR}/src/hosts/web/service_worker.js)
# One page into a directory of its own: index.html, index.js, the icon, and what `extra` adds.
function(add_web_page target directory)
    tamborel_add_program(${target} page src/programs/page/web_main.cpp
                         src/programs/page/web_replay.cpp src/programs/page/web_network.cpp
                         src/programs/page/web_scores.cpp)
    target_link_libraries(${target} PRIVATE tamborel_flow tamborel_web_host tamborel_replay
                          tamborel_partner tamborel_page_link tamborel_scores_client)
    target_compile_options(${target} PRIVATE ${WARNINGS})
    target_compile_definitions(${target} PRIVATE TAMBOREL_WEB_RELAY="${TAMBOREL_WEB_RELAY}"
                               TAMBOREL_WEB_SCORES="${TAMBOREL_WEB_SCORES}")
    target_link_options(${target} PRIVATE ${WEB_ASYNC} -sENVIRONMENT=web -lwebsocket.js
        "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
        -sMINIFY_HTML=0 # the packaged minifier fails; the page is small
        --shell-file ${CMAKE_SOURCE_DIR}/src/hosts/web/shell.html
        # as one word each: CMake would take the second --pre-js for a repeat
        "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/hosts/web/updates_page.js"
        "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/hosts/web/page_signals.js"
        "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/hosts/web/touch.js"
        "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/hosts/web/page.js"
        "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/hosts/web/replay_page.js"
        "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/hosts/web/partner_page.js"
        "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/hosts/web/network_page.js"
        "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/hosts/web/scores_page.js" ${ARGN})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
        RUNTIME_OUTPUT_DIRECTORY ${directory} LINK_DEPENDS "${WEB_PAGE_FILES}")
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy
        ${CMAKE_SOURCE_DIR}/data/tamborel.svg
        ${CMAKE_SOURCE_DIR}/src/hosts/web/manifest.webmanifest ${directory})
    # The build's id in the page and its script, and the service worker that keeps that build.
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND}
        -DDIRECTORY=${directory} -DWORKER=${CMAKE_SOURCE_DIR}/src/hosts/web/service_worker.js
        -P ${CMAKE_SOURCE_DIR}/cmake/web_build_id.cmake)
endfunction()

# For a web server: the wasm beside the page, fetched and compiled while it downloads.
add_web_page(tamborel_web ${CMAKE_BINARY_DIR}/web)
# For opening from disk, where a browser fetches no file: the wasm inside index.js.
add_web_page(tamborel_web_offline ${CMAKE_BINARY_DIR}/offline -sSINGLE_FILE=1)

# Every name in the catch list defined in what the programs are made of (the check's own file
# says why), checked once they are built.
list(JOIN WEB_CATCHING "," WEB_CATCHING_NAMES)
set(WEB_CATCHING_OBJECTS $<TARGET_FILE:tamborel_platform> $<TARGET_FILE:tamborel_records>
    $<TARGET_FILE:tamborel_web_host> $<TARGET_FILE:tamborel_network> $<TARGET_OBJECTS:tamborel_web>
    $<TARGET_OBJECTS:play_bench> $<TARGET_FILE:tamborel_flow> $<TARGET_FILE:tamborel_replay>
    $<TARGET_OBJECTS:rewind_run>)
add_custom_target(web_catch_list ALL
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DNAMES=${WEB_CATCHING_NAMES}
            "-DOBJECTS=$<JOIN:${WEB_CATCHING_OBJECTS},|>"
            -P ${CMAKE_SOURCE_DIR}/cmake/check_catching.cmake
    COMMENT "Checking the functions allowed to catch" VERBATIM)

# Programs for node, on the real file system.
set(NODE_LINK -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

add_executable(scripted_run tests/web/scripted_run.cpp ${TAMBOREL_TEST_SUPPORT_SOURCES})
target_include_directories(scripted_run PRIVATE tests)
target_link_libraries(scripted_run PRIVATE tamborel_game tamborel_headless tamborel_replay)
target_compile_options(scripted_run PRIVATE ${WARNINGS})
target_link_options(scripted_run PRIVATE ${NODE_LINK})
# The same run built as the page is, Asyncify included, its files in memory as the page's are.
add_executable(scripted_run_paused tests/web/scripted_run.cpp ${TAMBOREL_TEST_SUPPORT_SOURCES})
target_include_directories(scripted_run_paused PRIVATE tests)
target_link_libraries(scripted_run_paused PRIVATE tamborel_game tamborel_headless tamborel_replay)
target_compile_options(scripted_run_paused PRIVATE ${WARNINGS})
target_link_options(scripted_run_paused PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1
    ${WEB_ASYNC_STREAMS})

# Play taken back and played again, built as the page is: the page's way of catching holds.
add_executable(rewind_run tests/web/rewind_run.cpp ${TAMBOREL_TEST_SUPPORT_SOURCES})
target_include_directories(rewind_run PRIVATE tests)
target_link_libraries(rewind_run PRIVATE tamborel_game tamborel_headless)
target_compile_options(rewind_run PRIVATE ${WARNINGS})
target_link_options(rewind_run PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 ${WEB_ASYNC})

# The benchmark built as the page is, Asyncify included, so that its figure is the page's. Its
# files stay in memory: with Asyncify, Emscripten's fsync fails on node's real file system.
add_executable(play_bench bench/play_bench.cpp)
target_link_libraries(play_bench PRIVATE tamborel_game tamborel_headless)
target_compile_options(play_bench PRIVATE ${WARNINGS})
target_link_options(play_bench PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 ${WEB_ASYNC})
add_dependencies(web_catch_list tamborel_web play_bench rewind_run)

# What a picture costs the page, timed in WebAssembly under node.
add_executable(picture_bench bench/picture_bench.cpp)
target_link_libraries(picture_bench PRIVATE tamborel_game)
target_compile_options(picture_bench PRIVATE ${WARNINGS})
target_link_options(picture_bench PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1)
