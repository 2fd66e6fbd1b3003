# The Debian package: `cpack -G DEB` in the build directory (scripts/package). Its runtime
# dependencies come from the libraries the programs link (dpkg-shlibdeps) and from the data the
# graphics read when they draw text: the 8x8 console font of console-data and the stroked font
# of hershey-fonts-data. SDL2 is only a recommendation, as it is loaded when the speaker sounds
# or the map opens.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zephran Dominion Helper")
# A placeholder address of a domain reserved for examples: no one reads it.
set(ZDH_MAINTAINER "The Zephran Dominion Helper developers <zdhelper@example.org>")
set(CPACK_PACKAGE_CONTACT ${ZDH_MAINTAINER})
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
# The driver and the gateway work the modem line or its telnet stand-in.
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-data, hershey-fonts-data")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")

# The package's copyright file, in the machine-readable form, made from LICENSE; its changelog,
# compressed as Debian keeps it (a native package: changelog.gz).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE zdh_license)
if(NOT zdh_license MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "LICENSE has no copyright line")
endif()
set(ZDH_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${zdh_license}" "Permission is hereby granted" zdh_at)
string(SUBSTRING "${zdh_license}" ${zdh_at} -1 zdh_text)
string(STRIP "${zdh_text}" zdh_text)
string(REPLACE "\n\n" "\n.\n" zdh_text "${zdh_text}")
string(REPLACE "\n" "\n " zdh_text "${zdh_text}")
set(ZDH_LICENSE_TEXT " ${zdh_text}")
set(zdh_docdir ${CMAKE_BINARY_DIR}/doc)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${zdh_docdir}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${zdh_docdir}/changelog COPYONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${zdh_docdir}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -f -k changelog
  WORKING_DIRECTORY ${zdh_docdir}
  DEPENDS ${zdh_docdir}/changelog
  VERBATIM)
add_custom_target(zdh_package_docs ALL DEPENDS ${zdh_docdir}/changelog.gz)
install(FILES ${zdh_docdir}/copyright ${zdh_docdir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
