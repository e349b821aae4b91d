# `cpack -G DEB` in a build folder makes ondrel_1.0-1_amd64.deb of what `cmake --install` puts
# under /usr; scripts/package.sh does it from a release build. The dependencies are read from
# the programs themselves by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ondrel developers <dev@ondrel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "search many magnet link sites at once")
set(CPACK_PACKAGE_DESCRIPTION
  "Ondrel searches every configured magnet link site for one keyword at the
same time and lists each site's results in a tab of its own. Sites are
described by small text files, which the program's engine settings window
writes and its engine check tests.
.
This package holds the desktop program ondrel and the command-line tool
ondrel-cli, which runs the same searches from a terminal and tests an engine
file step by step.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are Chinese; the SVG plugin draws the scalable icon at any size.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
