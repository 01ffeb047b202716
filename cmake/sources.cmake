# The game's code as one library per layer, for every build of it: the main build, its
# sanitizer build for the tests, the fuzz build and the browser build.
#
#   tamborel_platform<suffix>  src/platform: the machine underneath (screen, files, input, time)
#   tamborel_rules<suffix>     src/play: the rules
#   tamborel_persist<suffix>   src/persist: the two files' formats
#   tamborel_pages<suffix>     src/screens: the pages
#   tamborel_flow<suffix>      src/flow: what runs next
#   tamborel_game<suffix>      all of the game, with src as include root, for what links it
#   tamborel_headless<suffix>  src/hosts/headless: the host of the tests and benchmarks
#   tamborel_sdl<suffix>       src/hosts/sdl: the window host
#   tamborel_replay<suffix>    src/hosts/replay: recording and playing back any host's run
#   tamborel_launch<suffix>    src/launch: the program's command line, for main alone
#   tamborel_partner<suffix>   src/partner: the computer partner, on top of the rules, trying
#                              placements on the headless host
#   tamborel_network<suffix>   src/hosts/network: two games in lockstep over any transport
#   tamborel_websocket<suffix> src/hosts/websocket: the desktop's link for it (Boost.Beast)
#   tamborel_relay<suffix>     src/relay: the relay that pairs two games (Boost.Beast)
#   tamborel_scores<suffix>    src/scores: the world table's server, which plays replays back
#                              (Boost.Beast, SQLite, libpq; only when both are found)
#   tamborel_scores_client<suffix> src/scores/client: the game's requests to it (Boost.Beast)
#   (tamborel_web_host, src/hosts/web, and tamborel_page_link, src/hosts/page_link, the page's
#   link for the network game, are added by cmake/web.cmake)
#
# Each library compiles against an include root of its own that holds only the folders it may
# include, so an include that reaches up a layer, or from the platform into a host, does not
# build, whether written "..." or <...>.
get_filename_component(TAMBOREL_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

# The folders of src that each layer may include, its own among them.
set(TAMBOREL_SEES_platform platform)
set(TAMBOREL_SEES_rules platform play)
set(TAMBOREL_SEES_persist platform play persist)
set(TAMBOREL_SEES_pages platform play persist screens)
set(TAMBOREL_SEES_flow platform play persist screens flow)
set(TAMBOREL_SEES_headless platform hosts/headless)
set(TAMBOREL_SEES_sdl platform hosts/sdl)
set(TAMBOREL_SEES_web_host platform hosts/web)
set(TAMBOREL_SEES_replay platform hosts/replay)
set(TAMBOREL_SEES_launch launch)
set(TAMBOREL_SEES_partner platform play hosts/headless partner)
set(TAMBOREL_SEES_network platform hosts/network)
set(TAMBOREL_SEES_websocket platform hosts/network hosts/websocket)
set(TAMBOREL_SEES_relay relay)
set(TAMBOREL_SEES_page_link platform hosts/network hosts/page_link)
set(TAMBOREL_SEES_scores platform play persist screens flow hosts/headless hosts/replay scores)
set(TAMBOREL_SEES_scores_client scores/client)

set(TAMBOREL_FOLDER_rules play)
set(TAMBOREL_FOLDER_persist persist)
set(TAMBOREL_FOLDER_pages screens)
set(TAMBOREL_FOLDER_flow flow)
set(TAMBOREL_FOLDER_headless hosts/headless)
set(TAMBOREL_FOLDER_sdl hosts/sdl)
set(TAMBOREL_FOLDER_web_host hosts/web)
set(TAMBOREL_FOLDER_replay hosts/replay)
set(TAMBOREL_FOLDER_launch launch)
set(TAMBOREL_FOLDER_partner partner)
set(TAMBOREL_FOLDER_network hosts/network)
set(TAMBOREL_FOLDER_websocket hosts/websocket)
set(TAMBOREL_FOLDER_relay relay)
set(TAMBOREL_FOLDER_page_link hosts/page_link)
set(TAMBOREL_FOLDER_scores scores)
set(TAMBOREL_FOLDER_scores_client scores/client)

file(GLOB_RECURSE TAMBOREL_SOURCES_platform CONFIGURE_DEPENDS ${TAMBOREL_SOURCE_DIR}/platform/*.cpp)
foreach(layer rules persist pages flow headless sdl web_host replay launch partner network websocket
        relay page_link scores scores_client)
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
    tamborel_add_layer(persist "${suffix}" "${ARG_OPTIONS}" tamborel_rules)
    tamborel_add_layer(pages "${suffix}" "${ARG_OPTIONS}" tamborel_persist)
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
    target_include_directories(tamborel_launch${suffix} INTERFACE ${TAMBOREL_SOURCE_DIR})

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
        target_link_libraries(tamborel_relay${suffix} PUBLIC Boost::headers)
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
        target_include_directories(tamborel_relay${suffix} INTERFACE ${TAMBOREL_SOURCE_DIR})
    endif()
endfunction()
