# Read by cpack (CPACK_PROJECT_CONFIG_FILE) for a Linux build for another
# processor. dpkg-shlibdeps finds the target's libraries only in the cross
# compiler's folder, which Debian's *-<arch>-cross packages own: the
# dependencies are read there and named as the target system names them
# (libgcc-s1-arm64-cross and libc6:arm64 are libgcc-s1 and libc6 on arm64).
set(VEC_SHLIBDEPS_DIR ${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps)
file(MAKE_DIRECTORY ${VEC_SHLIBDEPS_DIR}/debian)
file(TOUCH ${VEC_SHLIBDEPS_DIR}/debian/control)
# A 64-bit MIPS loader lies in lib64/ (the programs name it as a library).
set(VEC_DOSSIERS_LIBS -l/usr/${VEC_TRIPLET}/lib)
if(IS_DIRECTORY /usr/${VEC_TRIPLET}/lib64)
  list(APPEND VEC_DOSSIERS_LIBS -l/usr/${VEC_TRIPLET}/lib64)
endif()
execute_process(COMMAND dpkg-shlibdeps ${VEC_DOSSIERS_LIBS} -O ${VEC_PROGRAMMES}
                WORKING_DIRECTORY ${VEC_SHLIBDEPS_DIR}
                OUTPUT_VARIABLE VEC_SHLIBS ERROR_VARIABLE VEC_SHLIBS_ERREURS RESULT_VARIABLE R
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT R EQUAL 0 OR NOT VEC_SHLIBS MATCHES "^shlibs:Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps failed (${R}):\n${VEC_SHLIBS_ERREURS}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" VEC_SHLIBS "${VEC_SHLIBS}")
string(REPLACE "-${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}-cross" "" VEC_SHLIBS "${VEC_SHLIBS}")
string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" VEC_SHLIBS "${VEC_SHLIBS}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VEC_SHLIBS}")
