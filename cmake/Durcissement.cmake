# The hardening that every Debian package gets, on every build whose programs
# can be installed or packaged (not on the fuzz build, whose targets are not):
# stack protector, fortified C library calls, stack-clash probes, control-flow
# protection on x86-64; on Linux a position-independent executable with its
# relocations read-only and bound at start-up; on Windows ASLR with a
# high-entropy base and a non-executable data area.
if(VEC_FUZZ)
  return()
endif()
target_compile_options(vec_flags INTERFACE
  -fstack-protector-strong -fstack-clash-protection)
# Given to the link too: where the C library has no guard of its own
# (MinGW-w64), the driver then links GCC's libssp.
target_link_options(vec_flags INTERFACE -fstack-protector-strong)
# The fortified calls need the optimiser; the debug build has none.
target_compile_definitions(vec_flags INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  target_compile_options(vec_flags INTERFACE -fcf-protection)
endif()
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  target_compile_options(vec_flags INTERFACE -fPIE)
  target_link_options(vec_flags INTERFACE -pie -Wl,-z,relro,-z,now)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  target_link_options(vec_flags INTERFACE -Wl,--dynamicbase,--high-entropy-va,--nxcompat)
endif()
