# The Debian package: `cpack -G DEB` in the build directory (scripts/package). Its runtime
# dependencies come from the libraries the programs link (dpkg-shlibdeps); SDL2 is only a
# recommendation, as it is loaded when the speaker sounds or the map opens.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zephran Dominion Helper")
set(CPACK_PACKAGE_CONTACT "Zephran Dominion Helper team <zdhelper@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "companion for players of the Zephran Dominion BBS door game")
# The long description; CPack puts the summary before it as the first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Zephran Dominion is a turn-based space strategy game played as a door on a
BBS. The Helper does the typing and the bookkeeping of every turn: zdhinout
(with zdhin and zdhout) takes the serial line over, records the game's
screens into a database and later types the player's orders into the game;
zdhelp is the offline planner, a full-screen text program with listings,
order editors that check the game's rules, and a galaxy map. zdsim, a
simulated game, lets a player practise a turn without a BBS.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
include(CPack)
