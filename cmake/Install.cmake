# Installation and the Debian package. The programs install themselves
# (install(TARGETS) in vecprod/ and vecshow/); the manual pages come from here.
#   cmake --install build --prefix /usr/local
#   (cd build && cpack -G DEB)
include(GNUInstallDirs)

install(FILES ${CMAKE_SOURCE_DIR}/man/vecprod.1 ${CMAKE_SOURCE_DIR}/man/vecshow.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME "vecteurs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "vecteurs")
set(CPACK_PACKAGE_CONTACT "vecteurs maintainers <vecteurs@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "vecprod and vecshow: type two vectors, save them to a twin-vector file, list them back")
set(CPACK_PACKAGE_DESCRIPTION
    "vecprod asks for an element count and two vectors, prints their mean product and saves both vectors to a twin-vector text file; vecshow loads such a file and lists both vectors.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_SECTION "math")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time dependencies (libc, libstdc++, libgcc) are read off the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/paquets)
include(CPack)
