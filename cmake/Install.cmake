# Installation and the Debian package. The programs install themselves
# (install(TARGETS) in vecprod/ and vecshow/); the manual pages, the copyright,
# the changelog and the lintian overrides come from here.
#   cmake --install build --prefix /usr/local
#   cmake --build build --target uninstall       (cmake/Desinstallation.cmake)
#   (cd build && cpack -G DEB)
include(GNUInstallDirs)

# A placeholder address, never a real one: set it when publishing a package.
set(VEC_MAINTENEUR "vecteurs developers <vecteurs-dev@users.noreply.example.org>"
    CACHE STRING "Maintainer of the Debian package, \"name <address>\"")

# Manual pages and the changelog go in gzipped, as Debian wants them; -n keeps
# the source's name and time out of the archive, so the package is reproducible.
set(VEC_PAQUET_DIR ${CMAKE_BINARY_DIR}/paquet)
configure_file(${CMAKE_SOURCE_DIR}/cmake/paquet/changelog.in ${VEC_PAQUET_DIR}/changelog @ONLY)
set(VEC_GZ_PAGES)
foreach(page vecprod.1 vecshow.1)
  add_custom_command(OUTPUT ${VEC_PAQUET_DIR}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/man/${page} ${VEC_PAQUET_DIR}/${page}
    COMMAND gzip -9nf ${VEC_PAQUET_DIR}/${page}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}
    VERBATIM)
  list(APPEND VEC_GZ_PAGES ${VEC_PAQUET_DIR}/${page}.gz)
endforeach()
add_custom_command(OUTPUT ${VEC_PAQUET_DIR}/changelog.gz
  COMMAND gzip -9nkf ${VEC_PAQUET_DIR}/changelog
  DEPENDS ${VEC_PAQUET_DIR}/changelog
  VERBATIM)
add_custom_target(paquet_fichiers ALL DEPENDS ${VEC_GZ_PAGES} ${VEC_PAQUET_DIR}/changelog.gz)

install(FILES ${VEC_GZ_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/paquet/copyright ${VEC_PAQUET_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/paquet/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME vecteurs)
# the last install rule: the record of what went in
vec_installation_fin()

set(CPACK_PACKAGE_NAME "vecteurs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the vecteurs developers")
set(CPACK_PACKAGE_CONTACT "${VEC_MAINTENEUR}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VEC_MAINTENEUR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "type two vectors, save them to a twin-vector file, list them back")
# The long description: the generator puts the summary before it and a blank
# before each of its lines, as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "vecprod asks for an element count and two vectors typed element by element,
prints their mean product and saves both vectors to a twin-vector text file.
vecshow loads such a file and lists both vectors in framed listings.")
# What a build asks of the user's processor (its toolchain file says).
if(DEFINED VEC_DESCRIPTION_CIBLE)
  string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "\n${VEC_DESCRIPTION_CIBLE}")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_SECTION "math")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# cpack reads a file of this build before packing: the members' time
# (cmake/PaquetTemps.cmake) and, for another processor, the run-time
# dependencies (libc, libstdc++, libgcc) read off its binaries against the
# cross compiler's libraries. Natively, dpkg-shlibdeps reads them off the
# binaries.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/PaquetAvant.cmake)
set(VEC_AVANT "set(VEC_RACINE ${CMAKE_SOURCE_DIR})\ninclude(${CMAKE_SOURCE_DIR}/cmake/PaquetTemps.cmake)\n")
if(DEFINED VEC_ARCHITECTURE_DEBIAN)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VEC_ARCHITECTURE_DEBIAN})
  set(VEC_PROGRAMMES $<TARGET_FILE:vecprod> $<TARGET_FILE:vecshow>)
  string(APPEND VEC_AVANT "set(VEC_TRIPLET ${VEC_TRIPLET})\nset(VEC_PROGRAMMES ${VEC_PROGRAMMES})\n\
include(${CMAKE_SOURCE_DIR}/cmake/PaquetCroise.cmake)\n")
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
file(GENERATE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT "${VEC_AVANT}")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/paquets)
include(CPack)
