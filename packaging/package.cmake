# Debian packages: `cpack -G DEB` in the build folder makes one package per component, "tintaro"
# (the application) and "tintaro-catalog" (the sample content server). Their dependencies come
# from dpkg-shlibdeps reading what the installed programs link.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tintaro COMPONENT app)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tintaro-catalog COMPONENT server)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintaro)
set(CPACK_PACKAGE_VENDOR "The Tintaro team")
set(CPACK_PACKAGE_CONTACT "The Tintaro team <hello@tintaro.app>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tintaro.app")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The server's settings file goes to /etc, so the packages are staged with DESTDIR, which takes
# this prefix instead of the one above.
set(CPACK_INSTALL_PREFIX /usr)
# Each package's description starts with its own synopsis; CPack puts the project's summary in
# front of it unless the summary is CPack's default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
# Debug information would make the packages several times larger and slower to build.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL app server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)

set(CPACK_DEBIAN_APP_PACKAGE_NAME tintaro)
# The first line is the synopsis; CPack indents the rest as Debian's format wants.
set(CPACK_DEBIAN_APP_DESCRIPTION "coloring pictures and coloring books
Tintaro lists the line-art pictures and coloring books of a content server,
opens a picture on a painting canvas with free-hand drawing, erasing and
filling, colours, stroke widths, zoom, undo and redo, keeps unfinished work
as drafts and saves the finished picture into the picture folder. Every text
exists in English and Vietnamese.")
# Qt finds the Wayland platform and the WebP reader in plugins, which no linked library names;
# shlibdeps adds what the linked libraries need to these.
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "qt6-image-formats-plugins")
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS "qt6-wayland")

# The content server's own files (service, settings, manual page) bring their package settings.
include(${CMAKE_SOURCE_DIR}/catalog/packaging/package.cmake OPTIONAL)
include(CPack)
