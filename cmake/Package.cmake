# The Debian package that `cpack` makes from the installation (desktop/CMakeLists.txt), with its
# dependencies computed from the libraries the programs link (dpkg-shlibdeps, package dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "the orders developers")
set(CPACK_PACKAGE_CONTACT "${ORDERS_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "look through and change the orders of an order database")
# One line each, as a Debian control file shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Orders lists every order of an order-processing database in a grid under a"
  "record navigator. Double-clicking an order opens a window on its lines, one"
  "line at a time, with a navigator of its own. The navigators move through the"
  "rows and edit, post and delete them; the orders window also inserts orders."
  ""
  "The database is an SQLite file, Northwind.mdb, in the user's data folder"
  "(~/.local/share/orders), where the menu entry and the command orders start"
  "the program. A team can share a PostgreSQL server instead, with a program"
  "built for that server. The captions and the sample data are Traditional"
  "Chinese.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The programs are built with debugging information; the package carries them without.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORDERS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The captions and the sample data are Traditional Chinese: without a font for them the titles
# are boxes and the columns cut their values, so one is a dependency (any of these, computed
# library dependencies come after it). The toolkit's own buttons follow the user's language, and
# in a Wayland session the toolkit's Wayland platform runs the program natively instead of
# through XWayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-noto-cjk | fonts-arphic-uming | fonts-wqy-zenhei | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES /\\.git/ /build/ /build-.*/ /run/ /run-postgres/)
include(CPack)
