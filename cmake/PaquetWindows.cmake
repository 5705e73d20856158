# The Windows packages: an installer (MSI) and a zip, each with both programs,
# README.txt (written for Windows) and LICENSE.txt, both with CR LF line ends.
#   cmake --build build-windows --target msi    # built with the programs
#   (cd build-windows && cpack -G ZIP)
set(VEC_DOCS_WINDOWS ${CMAKE_BINARY_DIR}/docs-windows)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/README.txt ${VEC_DOCS_WINDOWS}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${VEC_DOCS_WINDOWS}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${VEC_DOCS_WINDOWS}/README.txt ${VEC_DOCS_WINDOWS}/LICENSE.txt DESTINATION .)

set(CPACK_PACKAGE_NAME "vecteurs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the vecteurs developers")
set(CPACK_SYSTEM_NAME "win64")
set(CPACK_GENERATOR "ZIP")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/paquets)
# Two builds of one commit give the same zip: one time for every member
# (cmake/PaquetTemps.cmake, read before packing), the members in name order
# (cmake/windows/ZipOrdonne.cmake, after).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/PaquetAvant.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "set(VEC_RACINE ${CMAKE_SOURCE_DIR})\ninclude(${CMAKE_SOURCE_DIR}/cmake/PaquetTemps.cmake)\n")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/windows/ZipOrdonne.cmake)
include(CPack)

# The installer, made on Debian by msitools' wixl, then msibuild for the PATH
# entry (cmake/windows/FaireMsi.cmake). Part of the build, so that its test
# always has it.
find_program(VEC_WIXL wixl REQUIRED)
find_program(VEC_MSIBUILD msibuild REQUIRED)
find_program(VEC_MSIINFO msiinfo REQUIRED)
find_program(VEC_FAKETIME faketime REQUIRED)
set(VEC_MSI ${CMAKE_BINARY_DIR}/paquets/vecteurs-${PROJECT_VERSION}-win64.msi)
add_custom_command(OUTPUT ${VEC_MSI}
  COMMAND ${CMAKE_COMMAND} -DWIXL=${VEC_WIXL} -DMSIBUILD=${VEC_MSIBUILD} -DMSIINFO=${VEC_MSIINFO}
          -DFAKETIME=${VEC_FAKETIME} -DRACINE=${CMAKE_SOURCE_DIR}
          -DSOURCE=${CMAKE_SOURCE_DIR}/cmake/windows/vecteurs.wxs.in -DVERSION=${PROJECT_VERSION}
          -DDOSSIER=${CMAKE_BINARY_DIR}/msi -DSORTIE=${VEC_MSI}
          "-DFICHIERS=$<TARGET_FILE:vecprod>;$<TARGET_FILE:vecshow>;${VEC_DOCS_WINDOWS}/README.txt;${VEC_DOCS_WINDOWS}/LICENSE.txt"
          -P ${CMAKE_SOURCE_DIR}/cmake/windows/FaireMsi.cmake
  DEPENDS vecprod vecshow ${VEC_DOCS_WINDOWS}/README.txt ${VEC_DOCS_WINDOWS}/LICENSE.txt
          ${CMAKE_SOURCE_DIR}/cmake/windows/vecteurs.wxs.in ${CMAKE_SOURCE_DIR}/cmake/windows/FaireMsi.cmake
          ${CMAKE_SOURCE_DIR}/cmake/Epoque.cmake
  VERBATIM)
add_custom_target(msi ALL DEPENDS ${VEC_MSI})
