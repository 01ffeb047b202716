# The game's code as three libraries, for every build of it: the main build, its sanitizer
# build for the tests, the fuzz build and a browser build.
#
#   tamborel_platform<suffix>  src/display without src/display/sdl: the machine underneath
#   tamborel_game<suffix>      src/play, src/screens, src/persist, src/flow: the game on top
#   tamborel_sdl<suffix>       src/display/sdl: the window host
#
# The platform and the window host see only the display folder: a game include in them does not
# build. What links them sees all of src.
get_filename_component(TAMBOREL_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

file(GLOB TAMBOREL_PLATFORM_SOURCES CONFIGURE_DEPENDS ${TAMBOREL_SOURCE_DIR}/display/*.cpp)
file(GLOB TAMBOREL_GAME_SOURCES CONFIGURE_DEPENDS
    ${TAMBOREL_SOURCE_DIR}/play/*.cpp ${TAMBOREL_SOURCE_DIR}/screens/*.cpp
    ${TAMBOREL_SOURCE_DIR}/persist/*.cpp ${TAMBOREL_SOURCE_DIR}/flow/*.cpp)
file(GLOB TAMBOREL_SDL_SOURCES CONFIGURE_DEPENDS ${TAMBOREL_SOURCE_DIR}/display/sdl/*.cpp)
# The helpers the tests and the fuzz targets share.
file(GLOB TAMBOREL_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS
    ${TAMBOREL_SOURCE_DIR}/../tests/support/*.cpp)

# An include root holding nothing but the display folder.
set(TAMBOREL_PLATFORM_INCLUDE ${CMAKE_BINARY_DIR}/platform_include)
file(MAKE_DIRECTORY ${TAMBOREL_PLATFORM_INCLUDE})
file(CREATE_LINK ${TAMBOREL_SOURCE_DIR}/display ${TAMBOREL_PLATFORM_INCLUDE}/display SYMBOLIC)

# The game's numbers are single precision, rounded after every operation: no fused multiply-add.
# Public, so that everything built on the game (tests, fuzz targets, benchmarks) computes alike.
set(TAMBOREL_NUMBER_OPTIONS -ffp-contract=off)

function(tamborel_platform_target name)
    target_include_directories(${name} PRIVATE ${TAMBOREL_PLATFORM_INCLUDE}
                               INTERFACE ${TAMBOREL_SOURCE_DIR})
    target_compile_options(${name} PUBLIC ${TAMBOREL_NUMBER_OPTIONS})
endfunction()

# tamborel_add_libraries(<suffix> [SDL] [OPTIONS <private compile options>...])
# Adds tamborel_platform<suffix> and tamborel_game<suffix>, and with SDL tamborel_sdl<suffix>
# (which needs the PkgConfig::SDL2 and PNG::PNG targets).
function(tamborel_add_libraries suffix)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "SDL" "" "OPTIONS")
    add_library(tamborel_platform${suffix} STATIC ${TAMBOREL_PLATFORM_SOURCES})
    tamborel_platform_target(tamborel_platform${suffix})
    target_compile_options(tamborel_platform${suffix} PRIVATE ${ARG_OPTIONS})

    add_library(tamborel_game${suffix} STATIC ${TAMBOREL_GAME_SOURCES})
    target_include_directories(tamborel_game${suffix} PUBLIC ${TAMBOREL_SOURCE_DIR})
    target_link_libraries(tamborel_game${suffix} PUBLIC tamborel_platform${suffix})
    target_compile_options(tamborel_game${suffix} PRIVATE ${ARG_OPTIONS})

    if(ARG_SDL)
        add_library(tamborel_sdl${suffix} STATIC ${TAMBOREL_SDL_SOURCES})
        tamborel_platform_target(tamborel_sdl${suffix})
        target_link_libraries(tamborel_sdl${suffix}
                              PUBLIC tamborel_platform${suffix} PkgConfig::SDL2 PNG::PNG)
        target_compile_options(tamborel_sdl${suffix} PRIVATE ${ARG_OPTIONS})
    endif()
endfunction()
