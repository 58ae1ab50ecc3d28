# The Debian package: CPack's DEB generator over the install rules (scripts/package makes it in
# build/package; the package tests make it from the build they run in). Its version is
# PROJECT_VERSION; dpkg-shlibdeps computes its dependencies from the programs' shared libraries.
set(TESSOLVANE_MAINTAINER "Marrowick <support@marrowick.example>")
add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${PROJECT_BINARY_DIR}/packaging)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessolvane)
set(CPACK_PACKAGE_VENDOR Marrowick)
set(CPACK_PACKAGE_CONTACT ${TESSOLVANE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.marrowick.example/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "insert many documents into one master document after a marker text")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description)
# Installed binaries lose their debug information, whatever the build type.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# LibreOffice converts legacy formats; the programs run without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-writer-nogui | libreoffice-writer")
# Folders the install creates are 0755 whatever the umask of the one who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
