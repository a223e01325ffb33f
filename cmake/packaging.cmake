# The install layout and the Debian package.
#
#   cmake --install BUILD --prefix /usr/local      # or any prefix; the game finds its assets from there
#   cpack --config BUILD/CPackConfig.cmake -B DIR  # the .deb (tools/check_deb.sh builds and tries it)
#
# PREFIX/bin/pixelshot                                  the game
# PREFIX/share/pixelshot/assets/                        its assets (the binary looks in ../share/pixelshot/assets)
# PREFIX/share/applications/org.pixelshot.PixelShot.desktop
# PREFIX/share/metainfo/org.pixelshot.PixelShot.metainfo.xml
# PREFIX/share/icons/hicolor/{64x64,128x128,256x256,scalable}/apps/pixelshot.{png,svg}
# PREFIX/share/doc/pixelshot/copyright
#
# The package holds no player data and has no maintainer scripts: progress stays in the player's own
# data folder, untouched by installing, upgrading or removing the game.

# Fixed names, not GNUInstallDirs: the binary finds its assets at ../share/pixelshot/assets.
set(PIXELSHOT_APP_ID org.pixelshot.PixelShot)
set(pkg ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS pixelshot RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/pixelshot/assets
  PATTERN "__pycache__" EXCLUDE PATTERN "*.pyc" EXCLUDE PATTERN "*~" EXCLUDE PATTERN ".*" EXCLUDE)
install(FILES ${pkg}/${PIXELSHOT_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${pkg}/${PIXELSHOT_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 64 128 256)
  install(FILES ${pkg}/icons/${size}x${size}/pixelshot.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${pkg}/icons/scalable/pixelshot.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${pkg}/copyright DESTINATION share/doc/pixelshot)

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

# Depends: dpkg-shlibdeps reads the libraries the binary links and names their packages with the
# versions the build needs. Without it (not a Debian build machine), the packages of Debian 12.
find_program(PIXELSHOT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PIXELSHOT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, \
libbox2d2, libsqlite3-0, libstdc++6, libgcc-s1, libc6")
endif()

include(CPack)
