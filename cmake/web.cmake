# The browser build, with Emscripten: the same game library compiled to WebAssembly, the page
# (build-web/web: index.html, index.js, index.wasm and the icon), and for node the scripted run
# and the benchmark that check the wasm build against the native one.
#   emcmake cmake -S . -B build-web && cmake --build build-web

set(WARNINGS -Wall -Wextra -Wpedantic)
# As on the desktop: single precision rounded after every operation. The quit request is an
# exception, so exceptions are on everywhere.
add_compile_options(-ffp-contract=off -fexceptions -O2)
add_link_options(-fexceptions -O2 -sALLOW_MEMORY_GROWTH=1)

file(GLOB WEB_GAME_SOURCES CONFIGURE_DEPENDS
    src/display/*.cpp src/play/*.cpp src/screens/*.cpp src/persist/*.cpp)
file(GLOB WEB_HOST_SOURCES CONFIGURE_DEPENDS src/display/web/*.cpp)
# The sharp scaling is plain code shared with the window host.
list(APPEND WEB_HOST_SOURCES src/display/sdl/sharp_scaling.cpp)

add_library(tamborel_game STATIC ${WEB_GAME_SOURCES})
target_include_directories(tamborel_game PUBLIC src)
target_compile_options(tamborel_game PRIVATE ${WARNINGS})

# The frame sleeps through Asyncify, so that the game's loops stay as they are.
set(WEB_ASYNC -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['emscripten_sleep']")

set(WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(WEB_PAGE_FILES ${CMAKE_SOURCE_DIR}/src/display/web/shell.html
                   ${CMAKE_SOURCE_DIR}/src/display/web/page.js)
add_executable(tamborel_web src/web_main.cpp ${WEB_HOST_SOURCES})
target_link_libraries(tamborel_web PRIVATE tamborel_game)
target_compile_options(tamborel_web PRIVATE ${WARNINGS})
target_link_options(tamborel_web PRIVATE ${WEB_ASYNC} -lidbfs.js -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
    -sMINIFY_HTML=0 # the packaged minifier fails; the page is small
    --shell-file ${CMAKE_SOURCE_DIR}/src/display/web/shell.html
    --pre-js ${CMAKE_SOURCE_DIR}/src/display/web/page.js)
set_target_properties(tamborel_web PROPERTIES OUTPUT_NAME index SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${WEB_DIR} LINK_DEPENDS "${WEB_PAGE_FILES}")
add_custom_command(TARGET tamborel_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/tamborel.svg ${WEB_DIR}/tamborel.svg)

# Programs for node, on the real file system.
set(NODE_LINK -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

add_executable(scripted_run tests/web/scripted_run.cpp tests/support/test_support.cpp)
target_include_directories(scripted_run PRIVATE tests)
target_link_libraries(scripted_run PRIVATE tamborel_game)
target_compile_options(scripted_run PRIVATE ${WARNINGS})
target_link_options(scripted_run PRIVATE ${NODE_LINK})

# The benchmark built as the page is, Asyncify included, so that its figure is the page's.
add_executable(play_bench bench/play_bench.cpp)
target_link_libraries(play_bench PRIVATE tamborel_game)
target_compile_options(play_bench PRIVATE ${WARNINGS})
target_link_options(play_bench PRIVATE ${NODE_LINK} ${WEB_ASYNC})
