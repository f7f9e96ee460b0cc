# CPack settings of the server's package, included before CPack by the project's packaging.
set(_catalog_packaging ${CMAKE_CURRENT_LIST_DIR})

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME "tintaro-catalog")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_SERVER_DESCRIPTION "sample content server for Tintaro
tintaro-catalog draws a generated catalogue of coloring pictures and books
and serves it to the Tintaro application over HTTPS. It runs as a systemd
service (tintaro-catalog.service) under its own user, with its settings
in /etc/tintaro-catalog/catalog.conf.")
# adduser creates the service's user; systemd runs it.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "systemd")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  "${_catalog_packaging}/conffiles;${_catalog_packaging}/postinst;${_catalog_packaging}/prerm;${_catalog_packaging}/postrm")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# The settings file is installed to /etc, an absolute destination: stage the install with DESTDIR
# so it lands in the package and not on the building machine (the prefix is then
# CPACK_INSTALL_PREFIX).
set(CPACK_SET_DESTDIR ON)
