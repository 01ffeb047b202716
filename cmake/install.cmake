# What `make install` and the Debian package put on the machine: the `tamborel` command (a
# launcher) and the game it starts, the `tamborel-relay` server, the desktop entry, the icons, the AppStream metainfo, the
# manual page, the README, copyright and changelog.
include(GNUInstallDirs)

# Directories as every system keeps them, whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(TAMBOREL_APP_ID io.github.tamborel.Tamborel)
set(TAMBOREL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tamborel)
set(TAMBOREL_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tamborel)
set(TAMBOREL_GENERATED ${CMAKE_BINARY_DIR}/generated)
set(TAMBOREL_ICON_SIZES 16 24 32 64 128 256)

# Every directory the rules below install into, relative to the prefix. An install notes which
# of them, and of the ones above them, are missing, and after its files it sets up the modes of
# the ones it made and no others, and keeps their names beside install_manifest.txt: `make
# uninstall` removes those alone (cmake/install_directories.cmake).
set(TAMBOREL_INSTALL_DIRS
    ${CMAKE_INSTALL_BINDIR} ${TAMBOREL_GAME_DIR} ${CMAKE_INSTALL_DATADIR}/applications
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps ${CMAKE_INSTALL_DATADIR}/metainfo
    ${CMAKE_INSTALL_MANDIR}/man6 ${TAMBOREL_DOCDIR})
foreach(size ${TAMBOREL_ICON_SIZES})
    list(APPEND TAMBOREL_INSTALL_DIRS ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "
    set(TAMBOREL_INSTALL_DIRS \"${TAMBOREL_INSTALL_DIRS}\")
    set(TAMBOREL_DIRECTORY_RECORD \"${CMAKE_BINARY_DIR}/install_directories.txt\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/install_directories.cmake\")
    tamborel_note_missing_directories()
")

# The installed command is the launcher, which starts the game in the player's data directory;
# the game itself waits beside it in libexec.
install(TARGETS tamborel RUNTIME DESTINATION ${TAMBOREL_GAME_DIR})

# The launcher finds the game by the path from its own directory, so that it also works in a
# tree unpacked anywhere.
file(RELATIVE_PATH TAMBOREL_GAME_FROM_LAUNCHER /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${TAMBOREL_GAME_DIR}/tamborel)
configure_file(data/tamborel-desktop.in ${TAMBOREL_GENERATED}/tamborel-launcher @ONLY)
install(PROGRAMS ${TAMBOREL_GENERATED}/tamborel-launcher DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME tamborel)

# The relay needs no data directory: it is installed as it is, beside the launcher.
install(TARGETS tamborel-relay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# So does the world table's server, where it is built, with its manual page.
if(TARGET tamborel-scores)
    install(TARGETS tamborel-scores RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} OPTIONAL)
    set(TAMBOREL_SCORES_PAGE tamborel-scores.6)
endif()

# The entry's Exec names the launcher by its full path, known only once the prefix is: written
# at install time, for `cmake --install --prefix` and the package alike.
install(CODE "
    set(TAMBOREL_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tamborel\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/desktop_exec.cmake\")
    desktop_exec_argument(TAMBOREL_DESKTOP_EXEC \"\${TAMBOREL_LAUNCHER}\")
    configure_file(\"${CMAKE_SOURCE_DIR}/data/tamborel.desktop.in\"
                   \"${TAMBOREL_GENERATED}/tamborel.desktop\" @ONLY)
")
install(FILES ${TAMBOREL_GENERATED}/tamborel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

install(FILES data/tamborel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# PNG icons for the menus that want them, rendered from the SVG. A build for playing only may
# go without rsvg-convert; the package needs it (TAMBOREL_PNG_ICONS=ON).
find_program(RSVG_CONVERT rsvg-convert)
option(TAMBOREL_PNG_ICONS "Render the PNG icons (needs rsvg-convert)" OFF)
if(RSVG_CONVERT OR TAMBOREL_PNG_ICONS)
    if(NOT RSVG_CONVERT)
        message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) renders the PNG icons")
    endif()
    # 32 px and below come from a drawing of their own, whose outlines are whole pixels: the
    # big one's would blur away.
    foreach(size ${TAMBOREL_ICON_SIZES})
        set(icon ${TAMBOREL_GENERATED}/icons/${size}x${size}/tamborel.png)
        set(drawing data/tamborel.svg)
        if(size LESS_EQUAL 32)
            set(drawing data/tamborel-32.svg)
        endif()
        add_custom_command(OUTPUT ${icon}
                           COMMAND ${CMAKE_COMMAND} -E make_directory ${TAMBOREL_GENERATED}/icons/${size}x${size}
                           COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png
                                   --output=${icon} ${CMAKE_SOURCE_DIR}/${drawing}
                           DEPENDS ${drawing} VERBATIM)
        list(APPEND TAMBOREL_BUILT_DATA ${icon})
        install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
else()
    message(STATUS "rsvg-convert not found: the PNG icons are not rendered")
endif()

configure_file(data/${TAMBOREL_APP_ID}.metainfo.xml.in
               ${TAMBOREL_GENERATED}/${TAMBOREL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${TAMBOREL_GENERATED}/${TAMBOREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog, compressed as Debian keeps them: gzip -n leaves out the
# name and time, so the same text always gives the same bytes.
foreach(page tamborel.6 tamborel-relay.6 changelog ${TAMBOREL_SCORES_PAGE})
    configure_file(data/${page}.in ${TAMBOREL_GENERATED}/${page} @ONLY)
    add_custom_command(OUTPUT ${TAMBOREL_GENERATED}/${page}.gz
                       COMMAND gzip -n -9 -f -k ${TAMBOREL_GENERATED}/${page}
                       DEPENDS ${TAMBOREL_GENERATED}/${page} VERBATIM)
    list(APPEND TAMBOREL_BUILT_DATA ${TAMBOREL_GENERATED}/${page}.gz)
endforeach()
# Everything above that is made by a build step: what `make install` builds before installing.
add_custom_target(tamborel_data ALL DEPENDS ${TAMBOREL_BUILT_DATA})
install(FILES ${TAMBOREL_GENERATED}/tamborel.6.gz ${TAMBOREL_GENERATED}/tamborel-relay.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(TAMBOREL_SCORES_PAGE)
    install(FILES ${TAMBOREL_GENERATED}/tamborel-scores.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(FILES debian/copyright ${TAMBOREL_GENERATED}/changelog.gz README.md
        DESTINATION ${TAMBOREL_DOCDIR})

# CMake makes the directories above with the installer's umask applied even to the default
# permissions: under umask 077 they would be private. The ones this install made are set as
# they should be, last; the ones that were there are left as they are.
install(CODE "tamborel_settle_made_directories()")
