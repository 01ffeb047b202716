# The game's code as one library per layer, for every build of it: the main build, its
# sanitizer build for the tests, the fuzz build and the browser build. Each library is named
# for its folder: tamborel_<layer><suffix> holds src/<folder>/*.cpp.
#
#   platform   src/platform         the machine underneath: screen, files, input, time
#   rules      src/rules            the rules of play
#   records    src/records          the two files' formats
#   pages      src/pages            the pages
#   flow       src/flow             what runs next
#   headless   src/hosts/headless   the host of the tests and benchmarks
#   sdl        src/hosts/sdl        the window host
#   web_host   src/hosts/web        the browser host (cmake/web.cmake)
#   replay     src/around/replay    recording and playing back any host's run
#   partner    src/around/partner   the computer partner, on the rules, trying placements on
#                                   the headless host
#   network    src/around/network   two games in step over any transport
#   websocket  src/links/websocket  the desktop's link for it (Boost.Beast)
#   page_link  src/links/page_link  the page's link for it (cmake/web.cmake)
#   launch     src/launch           the window program's command line
#   relay      src/relay            the relay that pairs two games (Boost.Beast)
#   scores     src/scores           the world table's server, which plays replays back (Boost.Beast,
#                                   SQLite, libpq; only where both are found)
#   scores_client src/scores/client the game's requests to it (Boost.Beast)
# and tamborel_game<suffix>, all of the game with src as include root, for the tests, the fuzz
# targets and the benchmarks. The programs (src/programs/<program>) compile against roots of
# their own (tamborel_program_root).
#
# Each library compiles against an include root of its own that holds only the folders it may
# include, so an include that reaches up a layer, or from the platform into a host, does not
# build, whether written "..." or <...>. scripts/check-layers.py reads the same lists (one per
# line, as below) and docs/ARCHITECTURE.md's table is checked against them.
get_filename_component(TAMBOREL_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

# The folders of src that each layer may include, its own among them.
set(TAMBOREL_SEES_platform platform)
set(TAMBOREL_SEES_rules platform rules)
set(TAMBOREL_SEES_records platform rules records)
set(TAMBOREL_SEES_pages platform rules records pages)
set(TAMBOREL_SEES_flow platform rules records pages flow)
set(TAMBOREL_SEES_headless platform hosts/headless)
set(TAMBOREL_SEES_sdl platform hosts/sdl)
set(TAMBOREL_SEES_web_host platform hosts/web)
set(TAMBOREL_SEES_replay platform around/replay)
set(TAMBOREL_SEES_partner platform rules hosts/headless around/partner)
set(TAMBOREL_SEES_network platform around/network)
set(TAMBOREL_SEES_websocket platform around/network links/websocket)
set(TAMBOREL_SEES_page_link platform around/network links/page_link)
set(TAMBOREL_SEES_launch launch around/partner)
set(TAMBOREL_SEES_relay relay)
set(TAMBOREL_SEES_scores platform rules records pages flow hosts/headless around/replay scores)
set(TAMBOREL_SEES_scores_client scores/client)
# The programs: main and its wiring, each seeing what it puts together.
set(TAMBOREL_SEES_game_program platform rules flow hosts/headless hosts/sdl around/replay around/partner around/network links/websocket launch scores/client programs/game)
set(TAMBOREL_SEES_page_program platform rules flow hosts/headless hosts/web around/replay around/partner around/network links/page_link scores/client programs/page)
set(TAMBOREL_SEES_relay_program relay programs/relay)
set(TAMBOREL_SEES_scores_program platform rules flow hosts/headless around/replay scores programs/scores)

set(TAMBOREL_FOLDER_platform platform)
set(TAMBOREL_FOLDER_rules rules)
set(TAMBOREL_FOLDER_records records)
set(TAMBOREL_FOLDER_pages pages)
set(TAMBOREL_FOLDER_flow flow)
set(TAMBOREL_FOLDER_headless hosts/headless)
set(TAMBOREL_FOLDER_sdl hosts/sdl)
set(TAMBOREL_FOLDER_web_host hosts/web)
set(TAMBOREL_FOLDER_replay around/replay)
set(TAMBOREL_FOLDER_partner around/partner)
set(TAMBOREL_FOLDER_network around/network)
set(TAMBOREL_FOLDER_websocket links/websocket)
set(TAMBOREL_FOLDER_page_link links/page_link)
set(TAMBOREL_FOLDER_launch launch)
set(TAMBOREL_FOLDER_relay relay)
set(TAMBOREL_FOLDER_game_program programs/game)
set(TAMBOREL_FOLDER_page_program programs/page)
set(TAMBOREL_FOLDER_relay_program programs/relay)
set(TAMBOREL_FOLDER_scores scores)
set(TAMBOREL_FOLDER_scores_client scores/client)
set(TAMBOREL_FOLDER_scores_program programs/scores)

file(GLOB_RECURSE TAMBOREL_SOURCES_platform CONFIGURE_DEPENDS ${TAMBOREL_SOURCE_DIR}/platform/*.cpp)
foreach(layer rules records pages flow headless sdl web_host replay launch partner network websocket
        relay page_link scores scores_client game_program page_program relay_program
        scores_program)
    file(GLOB TAMBOREL_SOURCES_${layer} CONFIGURE_DEPENDS
         ${TAMBOREL_SOURCE_DIR}/${TAMBOREL_FOLDER_${layer}}/*.cpp)
endforeach()

# The window icon's rectangles, read from the game's SVG icon.
include(${CMAKE_CURRENT_LIST_DIR}/icon_shapes.cmake)
set(TAMBOREL_ICON_SHAPES ${CMAKE_BINARY_DIR}/generated/game_icon_art.cpp)
tamborel_icon_shapes(${TAMBOREL_SOURCE_DIR}/../data/tamborel.svg ${TAMBOREL_ICON_SHAPES})

# The scores server's schema, from its migrations.
include(${CMAKE_CURRENT_LIST_DIR}/scores_migrations.cmake)
set(TAMBOREL_SCORES_MIGRATIONS ${CMAKE_BINARY_DIR}/generated/scores_migrations.cpp)
tamborel_scores_migrations(${TAMBOREL_SOURCE_DIR}/scores/migrations ${TAMBOREL_SCORES_MIGRATIONS})

# The helpers the tests and the fuzz targets share.
file(GLOB TAMBOREL_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS
    ${TAMBOREL_SOURCE_DIR}/../tests/support/*.cpp)

# <build>/include/<layer>: links to the folders the layer sees, nothing else.
function(tamborel_include_root layer out)
    set(root ${CMAKE_BINARY_DIR}/include/${layer})
    foreach(folder ${TAMBOREL_SEES_${layer}})
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${TAMBOREL_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    set(${out} ${root} PARENT_SCOPE)
endfunction()

# The game's numbers are single precision, rounded after every operation: no fused multiply-add.
# Public, so that everything built on the game (tests, fuzz targets, benchmarks) computes alike.
set(TAMBOREL_NUMBER_OPTIONS -ffp-contract=off)

# tamborel_add_layer(<layer> <suffix> <options> <libraries it links>...)
function(tamborel_add_layer layer suffix options)
    set(name tamborel_${layer}${suffix})
    add_library(${name} STATIC ${TAMBOREL_SOURCES_${layer}})
    tamborel_include_root(${layer} root)
    target_include_directories(${name} PRIVATE ${root})
    target_compile_options(${name} PRIVATE ${options})
    foreach(below ${ARGN})
        target_link_libraries(${name} PUBLIC ${below}${suffix})
    endforeach()
endfunction()

# tamborel_add_libraries(<suffix> [SDL] [OPTIONS <private compile options>...])
# Adds the layers above with <suffix>, the headless host, and with SDL the desktop's hosts: the
# window host (which needs the PkgConfig::SDL2 and PNG::PNG targets) and the WebSocket link
# (Boost::headers).
function(tamborel_add_libraries suffix)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "SDL" "" "OPTIONS")
    tamborel_add_layer(platform "${suffix}" "${ARG_OPTIONS}")
    target_compile_options(tamborel_platform${suffix} PUBLIC ${TAMBOREL_NUMBER_OPTIONS})
    tamborel_add_layer(rules "${suffix}" "${ARG_OPTIONS}" tamborel_platform)
    tamborel_add_layer(records "${suffix}" "${ARG_OPTIONS}" tamborel_rules)
    tamborel_add_layer(pages "${suffix}" "${ARG_OPTIONS}" tamborel_records)
    tamborel_add_layer(flow "${suffix}" "${ARG_OPTIONS}" tamborel_pages)
    tamborel_add_layer(headless "${suffix}" "${ARG_OPTIONS}" tamborel_platform)
    tamborel_add_layer(replay "${suffix}" "${ARG_OPTIONS}" tamborel_platform)
    target_compile_definitions(tamborel_replay${suffix}
                               PRIVATE TAMBOREL_VERSION="${PROJECT_VERSION}")
    tamborel_add_layer(launch "${suffix}" "${ARG_OPTIONS}")
    tamborel_add_layer(partner "${suffix}" "${ARG_OPTIONS}" tamborel_rules tamborel_headless)
    tamborel_add_layer(network "${suffix}" "${ARG_OPTIONS}" tamborel_platform)
    target_compile_definitions(tamborel_launch${suffix}
                               PRIVATE TAMBOREL_VERSION="${PROJECT_VERSION}")

    # What links the game sees all of src, as main and the tests do.
    add_library(tamborel_game${suffix} INTERFACE)
    target_include_directories(tamborel_game${suffix} INTERFACE ${TAMBOREL_SOURCE_DIR})
    target_link_libraries(tamborel_game${suffix} INTERFACE tamborel_flow${suffix})

    if(ARG_SDL)
        tamborel_add_layer(sdl "${suffix}" "${ARG_OPTIONS}" tamborel_platform)
        target_link_libraries(tamborel_sdl${suffix} PUBLIC PkgConfig::SDL2 PNG::PNG)
        target_sources(tamborel_sdl${suffix} PRIVATE ${TAMBOREL_ICON_SHAPES})
        tamborel_add_layer(websocket "${suffix}" "${ARG_OPTIONS}" tamborel_network)
        target_link_libraries(tamborel_websocket${suffix} PUBLIC Boost::headers)
        tamborel_add_layer(relay "${suffix}" "${ARG_OPTIONS}")
        target_link_libraries(tamborel_relay${suffix} PUBLIC Boost::headers Threads::Threads)
        tamborel_add_layer(scores_client "${suffix}" "${ARG_OPTIONS}")
        target_link_libraries(tamborel_scores_client${suffix} PUBLIC Boost::headers)
        set(beasts websocket relay scores_client)
        # The world table's server, where SQLite and libpq are there (`make check` installs them).
        if(TARGET PkgConfig::SQLITE3 AND TARGET PkgConfig::LIBPQ)
            tamborel_add_layer(scores "${suffix}" "${ARG_OPTIONS}" tamborel_flow tamborel_headless
                               tamborel_replay)
            target_sources(tamborel_scores${suffix} PRIVATE ${TAMBOREL_SCORES_MIGRATIONS})
            target_link_libraries(tamborel_scores${suffix} PUBLIC Boost::headers PkgConfig::SQLITE3
                                  PkgConfig::LIBPQ Threads::Threads)
            list(APPEND beasts scores)
        endif()
        # GCC 12 takes Boost.Beast's optional lengths for unset once inlined (a false warning).
        foreach(beast ${beasts})
            target_compile_options(tamborel_${beast}${suffix} PUBLIC -Wno-maybe-uninitialized)
        endforeach()
    endif()
endfunction()

# tamborel_add_program(<target> <program> <sources>...): a program of src/programs/<program>,
# compiled against a root of its own; it links the libraries it puts together itself.
function(tamborel_add_program target program)
    add_executable(${target} ${ARGN})
    tamborel_include_root(${program}_program root)
    target_include_directories(${target} PRIVATE ${root})
endfunction()
