# Link-time optimisation of the shipped Linux builds (GCC's -flto, natively
# and with Debian's cross compilers): the routines of one library inlined into
# another's, the programs' hot loops across the streams, units and number
# cores. Not for the sanitizers' build (its checks are what it is for, not
# the code's speed), the fuzz build (clang's own) nor the debug build. Nor
# for Windows: there the link's debug information loses the routines'
# scopes (the report would name SAUVER_VECTEURS, not
# UFichierTexte::SAUVER_VECTEURS), the early debug information of the
# objects not reaching a PE image.
#
# The objects hold GCC's intermediate code only, so the link compiles the
# code: every option that decides the code or its debug information goes to
# the link too (the failure report reads the lines and routines from it; no
# build path may land in a program), not only to the compile. The partitions
# of the link are made from the program alone, not from the count of jobs,
# so that any -j gives the same bytes.
#   include(cmake/Lto.cmake)    after vec_flags has its options, before the
#                               first library
option(VEC_LTO "Link-time optimisation (never with the sanitizers, the fuzz targets, the debug build nor for Windows)" ON)
if(NOT VEC_LTO OR VEC_SANITIZE OR VEC_FUZZ OR WIN32 OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  return()
endif()
include(CheckIPOSupported)
check_ipo_supported(RESULT VEC_LTO_POSSIBLE OUTPUT VEC_LTO_RAISON LANGUAGES C CXX)
if(NOT VEC_LTO_POSSIBLE)
  # Never a silent fallback: the build would ship other code than it says.
  message(FATAL_ERROR "link-time optimisation unavailable (configure with -DVEC_LTO=OFF):\n${VEC_LTO_RAISON}")
endif()
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
# The link takes a relative source name for one relative to the folder its
# object was compiled in, and rewrites it from the link's own folder
# (../Unites/Unites/UFichierTexte.cpp): in the debug information the root
# goes to a fixed absolute name instead, which the link keeps as it is and
# the report takes away (VEC_RACINE_DEBOGAGE, platform/Retrotrace.cpp). The
# texts of __FILE__ stay relative to the root, as in every build. No build
# path in the programs.
set(VEC_RACINE_DEBOGAGE /vecteurs)
get_target_property(VEC_OPTIONS_CODE vec_flags INTERFACE_COMPILE_OPTIONS)
list(FILTER VEC_OPTIONS_CODE EXCLUDE REGEX "^-ffile-prefix-map=")
list(APPEND VEC_OPTIONS_CODE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=
     -fdebug-prefix-map=${CMAKE_SOURCE_DIR}/=${VEC_RACINE_DEBOGAGE}/)
set_target_properties(vec_flags PROPERTIES INTERFACE_COMPILE_OPTIONS "${VEC_OPTIONS_CODE}")
target_compile_definitions(vec_flags INTERFACE VEC_RACINE_DEBOGAGE="${VEC_RACINE_DEBOGAGE}")
target_link_options(vec_flags INTERFACE ${VEC_OPTIONS_CODE})
