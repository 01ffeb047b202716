# `make deb`: a binary Debian package built by CPack from the install rules. scripts/deb.sh
# configures a tree of its own for it: the game alone, installed under /usr with the game in
# /usr/games, as Debian keeps games.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamborel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tamborel developers <tamborel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build walls with two pieces that walk toward each other")
set(CPACK_PACKAGE_DESCRIPTION [[
Tamborel is a one-screen action puzzle game for one or two people at one
keyboard. A red piece enters at the left edge and walks right, a purple piece
enters at the right edge and walks left. Turn them, move them up and down,
walk or slide them: every column filled from the top border to the bottom
border vanishes and scores, more the faster the game and the higher the level.

Eleven levels decide the shapes, the preview of the next piece and the
obstacles. The best ten scores are kept, and all fourteen keys can be changed
and saved. However it is started, from the desktop menu or a terminal, the
game keeps its files in ~/.local/share/tamborel.

Two people in two places can also share one game over the network, each at
their own keyboard; tamborel-relay, a small server in this package, pairs
games that cannot reach each other directly.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install rules see the real prefix (/usr), not the staging directory.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/tamborel/tamborel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Directories and files as Debian wants them, whatever the umask of the build (scripts/deb.sh
# also packs under umask 022, for the directories CPack makes itself).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
