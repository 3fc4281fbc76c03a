# Installs the desktop game as a Linux desktop expects it, and packages that as a .deb:
#   bin/zorbatin, share/zorbatin/ (the assets, which the binary finds from ../share/zorbatin),
#   the desktop entry, the hicolor icons, the AppStream metadata, a manual page and the
#   package's copyright and changelog.
# tools/package.sh builds the package and checks it.
set(ZB_DESKTOP_DIR "${PROJECT_SOURCE_DIR}/desktop")
set(ZB_APP_ID com.zorbatin.game)
set(ZB_DOC_DIR share/doc/zorbatin)
# Whatever the umask of the machine that builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian's packages put games in games/; from either the binary finds ../share/zorbatin.
set(ZB_INSTALL_BINDIR bin CACHE STRING "Where the binary is installed, under the prefix (bin or games)")
if(NOT ZB_INSTALL_BINDIR MATCHES "^(bin|games)$")
  message(FATAL_ERROR "ZB_INSTALL_BINDIR must be bin or games, so the binary finds ../share/zorbatin")
endif()
install(TARGETS zorbatin RUNTIME DESTINATION ${ZB_INSTALL_BINDIR})
# Every asset the game reads; their licences go into the package's copyright file instead.
install(DIRECTORY "${ZB_ASSETS_DIR}/" DESTINATION share/zorbatin PATTERN "*.LICENSE" EXCLUDE)
install(FILES "${ZB_DESKTOP_DIR}/${ZB_APP_ID}.desktop" DESTINATION share/applications)
install(FILES "${ZB_DESKTOP_DIR}/${ZB_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
install(DIRECTORY "${ZB_DESKTOP_DIR}/icons/" DESTINATION share/icons/hicolor)

# The copyright file: ours, then each shipped asset's licence in full.
file(READ "${ZB_DESKTOP_DIR}/copyright" copyright)
file(GLOB_RECURSE licences CONFIGURE_DEPENDS RELATIVE "${ZB_ASSETS_DIR}" "${ZB_ASSETS_DIR}/*.LICENSE")
list(SORT licences)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZB_DESKTOP_DIR}/copyright")
foreach(licence IN LISTS licences)
  string(REGEX REPLACE "\\.LICENSE$" "" shipped "${licence}")
  file(READ "${ZB_ASSETS_DIR}/${licence}" text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZB_ASSETS_DIR}/${licence}")
  string(APPEND copyright "\n========================================================================\n"
    "/usr/share/zorbatin/${shipped}\n"
    "========================================================================\n\n" "${text}")
endforeach()
file(WRITE "${CMAKE_BINARY_DIR}/desktop/copyright" "${copyright}")
install(FILES "${CMAKE_BINARY_DIR}/desktop/copyright" DESTINATION ${ZB_DOC_DIR})

# Debian wants the changelog and the manual page compressed, without a timestamp.
find_program(ZB_GZIP gzip REQUIRED)
set(gzipped)
foreach(pair "changelog;changelog.gz" "zorbatin.6;zorbatin.6.gz")
  list(GET pair 0 in)
  list(GET pair 1 out)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/desktop/${out}"
    COMMAND "${ZB_GZIP}" -9n -c "${ZB_DESKTOP_DIR}/${in}" > "${CMAKE_BINARY_DIR}/desktop/${out}"
    DEPENDS "${ZB_DESKTOP_DIR}/${in}" VERBATIM)
  list(APPEND gzipped "${CMAKE_BINARY_DIR}/desktop/${out}")
endforeach()
add_custom_target(zb_desktop_docs ALL DEPENDS ${gzipped})
install(FILES "${CMAKE_BINARY_DIR}/desktop/changelog.gz" DESTINATION ${ZB_DOC_DIR})
install(FILES "${CMAKE_BINARY_DIR}/desktop/zorbatin.6.gz" DESTINATION share/man/man6)
install(FILES "${ZB_DESKTOP_DIR}/lintian-overrides" DESTINATION share/lintian/overrides RENAME zorbatin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorbatin)
set(CPACK_PACKAGE_VENDOR "The Zorbatin developers")
set(CPACK_PACKAGE_CONTACT "The Zorbatin developers <maintainers@zorbatin.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zorbatin.example.org/")
# Dependencies follow the libraries the binary links (SDL2 and its add-ons), as dpkg-shlibdeps
# reads them, so a new library needs no edit here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL_mixer is loaded at the first sound and libcurl at the first request to a game service
# rather than linked, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0 (>= 2.6), libcurl4 (>= 7.85)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "word puzzle: break into a simulated terminal
A single-player word puzzle. A terminal shows a grid of hexadecimal
addresses, symbols and candidate words; one of them is the password.
Guessing a word shows its likeness, the number of letters in the right
place. Bracket pairs restore an attempt or remove a dud. Three
difficulties, six palettes, a tutorial and a local leaderboard.")
include(CPack)
