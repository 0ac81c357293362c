# The Debian package, made by `cpack` in a release build of its own (scripts/package): what
# `cmake --install` installs, under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME daro)
set(CPACK_PACKAGE_VENDOR "DARO developers")
set(CPACK_PACKAGE_CONTACT "DARO developers <daro@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen menu shell for operators on an emulated PC")
# The control file keeps the description's lines as they are here.
set(CPACK_PACKAGE_DESCRIPTION
    "DARO shows menus of jobs to operators who sign on with a code, runs the jobs
through its own DOS command processor and logs them, and has a clock and
calendar screen and timed messages. It runs on an emulated PC of its own in any
terminal of at least 80 x 25.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # daro_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# Depends: the libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The sound card's library is loaded at the first sound, and DARO goes on silently without it,
# so it is recommended rather than needed. Its package is the one holding the library here
# (named differently from one Debian release to the next).
set(alsa_package libasound2)
execute_process(COMMAND dpkg-query --search "*/libasound.so.2"
                OUTPUT_VARIABLE alsa_owner ERROR_QUIET RESULT_VARIABLE alsa_query)
if(alsa_query EQUAL 0 AND alsa_owner MATCHES "^([^:, ]+)")
  set(alsa_package ${CMAKE_MATCH_1})
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${alsa_package})
# The default machine runs BASIC programs with this interpreter.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bwbasic)

# A package links the system's libraries as shared ones, so that their security updates reach
# DARO: one made from a build that links them in would not be Debian's.
if(DARO_STATIC_LIBRARIES)
  return()
endif()
include(CPack)
