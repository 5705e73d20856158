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
include(CPack)

# The installer, made on Debian by msitools' wixl, then msibuild for the PATH
# entry (cmake/windows/FaireMsi.cmake). Part of the build, so that its test
# always has it.
find_program(VEC_WIXL wixl REQUIRED)
find_program(VEC_MSIBUILD msibuild REQUIRED)
find_program(VEC_MSIINFO msiinfo REQUIRED)
set(VEC_MSI ${CMAKE_BINARY_DIR}/paquets/vecteurs-${PROJECT_VERSION}-win64.msi)
add_custom_command(OUTPUT ${VEC_MSI}
  COMMAND ${CMAKE_COMMAND} -DWIXL=${VEC_WIXL} -DMSIBUILD=${VEC_MSIBUILD} -DMSIINFO=${VEC_MSIINFO}
          -DSOURCE=${CMAKE_SOURCE_DIR}/cmake/windows/vecteurs.wxs.in -DVERSION=${PROJECT_VERSION}
          -DDOSSIER=${CMAKE_BINARY_DIR}/msi -DSORTIE=${VEC_MSI}
          "-DFICHIERS=$<TARGET_FILE:vecprod>;$<TARGET_FILE:vecshow>;${VEC_DOCS_WINDOWS}/README.txt;${VEC_DOCS_WINDOWS}/LICENSE.txt"
          -P ${CMAKE_SOURCE_DIR}/cmake/windows/FaireMsi.cmake
  DEPENDS vecprod vecshow ${VEC_DOCS_WINDOWS}/README.txt ${VEC_DOCS_WINDOWS}/LICENSE.txt
          ${CMAKE_SOURCE_DIR}/cmake/windows/vecteurs.wxs.in ${CMAKE_SOURCE_DIR}/cmake/windows/FaireMsi.cmake
  VERBATIM)
add_custom_target(msi ALL DEPENDS ${VEC_MSI})
