# The install layout and the Debian package, in Debian's layout for games.
#
#   cmake --install BUILD --prefix /usr/local      # or any prefix; the game finds its assets from there
#   cpack --config BUILD/CPackConfig.cmake -B DIR  # the .deb (tools/check_deb.sh builds and tries it)
#
# PREFIX/games/pixelshot                                the game
# PREFIX/share/games/pixelshot/assets/                  its assets (the binary looks in ../share/games/pixelshot/assets)
# PREFIX/share/applications/org.pixelshot.pixelshot.desktop   (Exec= names PREFIX/games/pixelshot)
# PREFIX/share/metainfo/org.pixelshot.pixelshot.metainfo.xml
# PREFIX/share/icons/hicolor/{64x64,128x128,256x256,scalable}/apps/pixelshot.{png,svg}
# PREFIX/share/man/man6/pixelshot.6.gz                  the manual page, made from the option table
# PREFIX/share/doc/pixelshot/{copyright,changelog.gz}
#
# The package holds no player data and has no maintainer scripts: progress stays in the player's own
# data folder, untouched by installing, upgrading or removing the game. Noto Sans is not shipped: the
# game reads the fonts-noto-core files the package depends on (the copy in assets/Fonts/ serves only
# builds on machines without it).

# Fixed names, not GNUInstallDirs: the binary finds its assets at ../share/games/pixelshot/assets.
set(PIXELSHOT_APP_ID org.pixelshot.pixelshot)
set(pkg ${CMAKE_SOURCE_DIR}/packaging)

# The release: the newest entry of the Debian changelog names the version and its date; the project's
# version, the changelog and the AppStream releases must agree.
file(STRINGS ${pkg}/changelog pixelshot_changelog)
list(GET pixelshot_changelog 0 pixelshot_head)
if(NOT pixelshot_head MATCHES "^pixelshot \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: the first line names no pixelshot version: ${pixelshot_head}")
endif()
set(pixelshot_changelog_version ${CMAKE_MATCH_1})
if(NOT pixelshot_changelog_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is ${pixelshot_changelog_version}, the project is "
    "${PROJECT_VERSION}: add an entry for the new version (and a <release> to the AppStream file)")
endif()
set(pixelshot_release_date "")
foreach(line IN LISTS pixelshot_changelog)
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    string(LENGTH "${day}" n)
    if(n EQUAL 1)
      set(day 0${day})
    endif()
    if(month LESS 10)
      set(month 0${month})
    endif()
    set(pixelshot_release_date ${year}-${month}-${day})
    break()
  endif()
endforeach()
if(NOT pixelshot_release_date)
  message(FATAL_ERROR "packaging/changelog: the newest entry has no ' -- Name <address>  Date' line")
endif()
file(READ ${pkg}/${PIXELSHOT_APP_ID}.metainfo.xml pixelshot_metainfo)
if(NOT pixelshot_metainfo MATCHES "<release version=\"${PROJECT_VERSION}\" date=\"${pixelshot_release_date}\"")
  message(FATAL_ERROR "packaging/${PIXELSHOT_APP_ID}.metainfo.xml has no <release version=\"${PROJECT_VERSION}\" "
    "date=\"${pixelshot_release_date}\"> (the changelog's newest entry)")
endif()

install(TARGETS pixelshot RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/games/pixelshot/assets
  PATTERN "__pycache__" EXCLUDE PATTERN "*.pyc" EXCLUDE PATTERN "*~" EXCLUDE PATTERN ".*" EXCLUDE
  # fonts-noto-core's own files are read instead (a dependency of the package)
  PATTERN "NotoSans-*.ttf" EXCLUDE PATTERN "OFL-NotoSans.txt" EXCLUDE)
# The menu entry starts the game by its full path: /usr/games is not on every session's PATH.
install(CODE "
  file(READ \"${pkg}/${PIXELSHOT_APP_ID}.desktop\" entry)
  string(REGEX REPLACE \"\\nExec=pixelshot\" \"\\nExec=\${CMAKE_INSTALL_PREFIX}/games/pixelshot\" entry \"\${entry}\")
  set(to \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications\")
  message(STATUS \"Installing: \${to}/${PIXELSHOT_APP_ID}.desktop\")
  file(MAKE_DIRECTORY \"\${to}\")
  file(WRITE \"\${to}/${PIXELSHOT_APP_ID}.desktop\" \"\${entry}\")
")
# The screenshots' address: the committed file names a stand-in; a build for publishing names where
# packaging/screenshots/ is served.
set(PIXELSHOT_SCREENSHOT_URL "" CACHE STRING
  "Where packaging/screenshots/ is published (https://.../), for the AppStream screenshots")
set(pixelshot_metainfo_file ${pkg}/${PIXELSHOT_APP_ID}.metainfo.xml)
if(PIXELSHOT_SCREENSHOT_URL)
  string(REGEX REPLACE "/*$" "/" url "${PIXELSHOT_SCREENSHOT_URL}")
  string(REPLACE "https://pixelshot.example.org/screenshots/" "${url}" pixelshot_metainfo "${pixelshot_metainfo}")
  set(pixelshot_metainfo_file ${CMAKE_BINARY_DIR}/${PIXELSHOT_APP_ID}.metainfo.xml)
  file(WRITE ${pixelshot_metainfo_file} "${pixelshot_metainfo}")
endif()
install(FILES ${pixelshot_metainfo_file} DESTINATION share/metainfo)
foreach(size 64 128 256)
  install(FILES ${pkg}/icons/${size}x${size}/pixelshot.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${pkg}/icons/scalable/pixelshot.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${pkg}/copyright DESTINATION share/doc/pixelshot)
# Lintian overrides, should one ever be needed: each with its reason in a comment line above it
# (tools/check_deb.sh refuses one without).
if(EXISTS ${pkg}/lintian-overrides)
  install(FILES ${pkg}/lintian-overrides DESTINATION share/lintian/overrides RENAME pixelshot)
endif()

# The manual page from the option table that --help prints (so the two cannot drift), dated with the
# release, and the changelog, both compressed as Debian wants them (gzip -9n: no name, no time stamp).
if(NOT CMAKE_CROSSCOMPILING)
  find_program(PIXELSHOT_GZIP gzip REQUIRED)
  add_executable(pixelshot_manpage ${pkg}/make_manpage.cpp)
  target_link_libraries(pixelshot_manpage PRIVATE ps_app)
  set(man ${CMAKE_BINARY_DIR}/pixelshot.6)
  add_custom_command(OUTPUT ${man} ${man}.gz
    COMMAND pixelshot_manpage ${man} ${pixelshot_release_date}
    COMMAND ${PIXELSHOT_GZIP} -9 -n -k -f ${man}
    DEPENDS pixelshot_manpage
    COMMENT "Writing the manual page pixelshot.6" VERBATIM)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${pkg}/changelog ${CMAKE_BINARY_DIR}/changelog
    COMMAND ${PIXELSHOT_GZIP} -9 -n -f ${CMAKE_BINARY_DIR}/changelog
    DEPENDS ${pkg}/changelog VERBATIM)
  add_custom_target(pixelshot_docs ALL DEPENDS ${man} ${man}.gz ${CMAKE_BINARY_DIR}/changelog.gz)
  install(FILES ${man}.gz DESTINATION share/man/man6)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION share/doc/pixelshot)
  if(PIXELSHOT_TESTS)
    # The page renders without a warning and describes every option --help lists.
    add_test(NAME packaging.manpage COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/manpage.sh
      $<TARGET_FILE:pixelshot> ${man})
    # A windowed start without a display stops at once with its own status.
    add_test(NAME packaging.no_display COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/no_display.sh
      $<TARGET_FILE:pixelshot>)
  endif()
endif()

# ------------------------------------------------------------------------------------------ .deb

set(PIXELSHOT_MAINTAINER "Pixel Shot developers <dev@pixelshot.invalid>" CACHE STRING
  "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixelshot)
set(CPACK_PACKAGE_VENDOR "Pixel Shot developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PIXELSHOT_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual arcade shooter: shoot pixel pictures apart")
# CPack puts the summary first and indents the rest; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Every level of Pixel Shot is a small pixel picture built of coloured blocks:
drag from the aim line to aim, let go to fire, and break the picture apart
with one of fifteen kinds of weapon. Every fifth level is a challenge
against the clock.

The game shows adverts (a banner, full-screen adverts between levels and
optional reward videos); this build's advert provider shows only labelled
placeholders and uses no network.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Colour emoji in texts come from the system's emoji font; without it they are left out.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
# Texts are set in the Noto Sans of fonts-noto-core (the package ships no copy). dpkg-shlibdeps adds the
# libraries' packages to this line.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core")

# Depends: dpkg-shlibdeps reads the libraries the binary links and names their packages with the
# versions the build needs. Without it (not a Debian build machine), the packages of Debian 12.
find_program(PIXELSHOT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PIXELSHOT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, \
libbox2d2, libsqlite3-0, libstdc++6, libgcc-s1, libc6")
endif()

include(CPack)
