# Read by cpack (through CPACK_PROJECT_CONFIG_FILE), before it packs: every
# member of the package gets one time, the commit's (cmake/Epoque.cmake),
# which cpack takes from SOURCE_DATE_EPOCH. Worked out when packing, so that
# a commit made after the configure counts.
include(${CMAKE_CURRENT_LIST_DIR}/Epoque.cmake)
vec_epoque(VEC_EPOQUE ${VEC_RACINE})
set(ENV{SOURCE_DATE_EPOCH} ${VEC_EPOQUE})
