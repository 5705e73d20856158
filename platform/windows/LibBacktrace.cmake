# libbacktrace for the MinGW target, built from the GCC sources that Debian's
# gcc-12-source package ships: only its own folder and the few top-level
# files its configure script needs are taken from the tarball. Its debug
# information names its sources relative to its folder in the build, not by
# the build's absolute path.
include(ExternalProject)

file(GLOB VEC_GCC_ARCHIVE /usr/src/gcc-12/gcc-12*.tar.xz)
if(NOT VEC_GCC_ARCHIVE)
  message(FATAL_ERROR "GCC sources not found in /usr/src/gcc-12: install gcc-12-source (.ci/paquets/windows)")
endif()
list(GET VEC_GCC_ARCHIVE 0 VEC_GCC_ARCHIVE)
get_filename_component(VEC_GCC_NOM ${VEC_GCC_ARCHIVE} NAME)
string(REGEX REPLACE "^(gcc-[0-9.]+).*$" "\\1" VEC_GCC_RACINE ${VEC_GCC_NOM})
find_program(VEC_TAR tar REQUIRED)
find_program(VEC_MAKE make REQUIRED)

set(VEC_LBT ${CMAKE_BINARY_DIR}/libbacktrace)
set(VEC_LBT_MEMBRES)
foreach(m libbacktrace include config config.guess config.sub install-sh ltmain.sh libtool.m4
          ltoptions.m4 ltsugar.m4 ltversion.m4 lt~obsolete.m4 missing mkinstalldirs compile depcomp)
  list(APPEND VEC_LBT_MEMBRES ${VEC_GCC_RACINE}/${m})
endforeach()

ExternalProject_Add(libbacktrace_mingw
  PREFIX ${VEC_LBT}
  SOURCE_DIR ${VEC_LBT}/src
  BINARY_DIR ${VEC_LBT}/build
  DOWNLOAD_COMMAND ${VEC_TAR} -xJf ${VEC_GCC_ARCHIVE} -C ${VEC_LBT}/src --strip-components=1 ${VEC_LBT_MEMBRES}
  CONFIGURE_COMMAND ${VEC_LBT}/src/libbacktrace/configure --host=x86_64-w64-mingw32
                    CC=${CMAKE_C_COMPILER} "CFLAGS=-O2 -g -ffile-prefix-map=${VEC_LBT}/="
  BUILD_COMMAND ${VEC_MAKE} libbacktrace.la
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${VEC_LBT}/build/.libs/libbacktrace.a
  LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_OUTPUT_ON_FAILURE ON)

# The imported library's header folders must exist when the build is generated.
# backtrace.h includes gstdint.h, which configure writes into the build folder.
file(MAKE_DIRECTORY ${VEC_LBT}/src/libbacktrace ${VEC_LBT}/build)
add_library(vec_libbacktrace STATIC IMPORTED GLOBAL)
set_target_properties(vec_libbacktrace PROPERTIES
  IMPORTED_LOCATION ${VEC_LBT}/build/.libs/libbacktrace.a
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${VEC_LBT}/src/libbacktrace;${VEC_LBT}/build"
  INTERFACE_INCLUDE_DIRECTORIES "${VEC_LBT}/src/libbacktrace;${VEC_LBT}/build")
add_dependencies(vec_libbacktrace libbacktrace_mingw)
