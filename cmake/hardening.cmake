# The distribution's hardening for the binaries the tests run and the packages ship, which are
# one and the same build: on Debian the flags dpkg-buildflags gives (fortified functions, a
# stack protector, read-only relocations bound at load time), on Windows ASLR with high entropy
# and DEP. Only hardening words are taken: the optimisation level, debug information and the
# floating-point options stay the project's own, so the samples stay the same. The sanitizer
# and fuzzing builds keep their own instrumentation instead.
option(VEL_HARDEN "Build with the distribution's hardening flags" ON)
if(NOT VEL_HARDEN OR VEL_SANITIZE OR VEL_FUZZ OR VEL_THREAD_SANITIZE)
  return()
endif()

if(WIN32)
  # binutils' defaults for PE images, stated so that they stay on.
  add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
  return()
endif()

set(VEL_HARDEN_COMPILE -fstack-protector-strong -Wformat -Werror=format-security)
set(VEL_HARDEN_FORTIFY -D_FORTIFY_SOURCE=2)
set(VEL_HARDEN_LINK -Wl,-z,relro -Wl,-z,now)
find_program(VEL_DPKG_BUILDFLAGS dpkg-buildflags)
if(VEL_DPKG_BUILDFLAGS)
  # Every hardening feature, bindnow included, which Debian leaves to the package to ask for.
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${VEL_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
      message(WARNING "dpkg-buildflags --get ${kind} failed: using the usual hardening flags")
      break()
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${kind} "")
    foreach(flag ${flags})
      if(flag MATCHES "^-(fstack-protector|fstack-clash-protection|fcf-protection|Wformat|Werror=format-security|D_FORTIFY_SOURCE|Wl,-z,)")
        list(APPEND ${kind} ${flag})
      endif()
    endforeach()
  endforeach()
  if(NOT failed)
    list(FILTER CPPFLAGS INCLUDE REGEX "^-D_FORTIFY_SOURCE")
    set(VEL_HARDEN_FORTIFY ${CPPFLAGS})
    set(VEL_HARDEN_COMPILE ${CXXFLAGS})
    set(VEL_HARDEN_LINK ${LDFLAGS})
  endif()
endif()

add_compile_options(${VEL_HARDEN_COMPILE})
# Fortified functions need an optimised build; a Debug build would only warn about them.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(${VEL_HARDEN_FORTIFY})
endif()
add_link_options(${VEL_HARDEN_LINK})
message(STATUS "Hardening: ${VEL_HARDEN_COMPILE} ${VEL_HARDEN_FORTIFY} ${VEL_HARDEN_LINK}")
