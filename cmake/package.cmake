# The Debian package, made by `cpack` in a release build of its own (scripts/package): what
# `cmake --install` installs, under /usr, and its copyright and changelog.Debian.gz in
# share/doc/daro.

# The maintainers of the project, as the first commit names them.
set(DARO_PACKAGE_MAINTAINER
    "Seed fde77042 maintainers <maintainers@users.noreply.c-seed-fde77042.example>"
    CACHE STRING "The Debian package's maintainer: NAME <ADDRESS>")
# The package's own revision of the project's version: daro_VERSION-REVISION.
set(DARO_PACKAGE_REVISION 1)
set(package_version ${PROJECT_VERSION}-${DARO_PACKAGE_REVISION})

# The changelog's newest entry must be the version the package is given.
set(changelog_source ${CMAKE_SOURCE_DIR}/packaging/changelog.in)
file(STRINGS ${changelog_source} changelog_head LIMIT_COUNT 1)
string(REGEX MATCH "^daro \\(([^)]*)\\)" changelog_entry "${changelog_head}")
if(NOT CMAKE_MATCH_1 STREQUAL package_version)
  message(FATAL_ERROR "the newest entry of packaging/changelog.in is for version "
                      "\"${CMAKE_MATCH_1}\", not for the package's ${package_version}")
endif()
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
configure_file(${changelog_source} ${changelog} @ONLY)
# Compressed as Debian wants it (-n: the same bytes at every build).
add_custom_command(OUTPUT ${changelog}.gz
                   COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${changelog} ${changelog}.gz
                   DEPENDS ${changelog}
                   COMMENT "Compressing the package's changelog"
                   VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog}.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME daro)
set(CPACK_PACKAGE_VENDOR "DARO developers")
set(CPACK_PACKAGE_CONTACT ${DARO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${DARO_PACKAGE_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen menu shell for operators on an emulated PC")
# The control file keeps the description's lines as they are here.
set(CPACK_PACKAGE_DESCRIPTION
    "DARO shows menus of jobs to operators who sign on with a code, runs the jobs
through its own DOS command processor and logs them, and has a clock and
calendar screen and timed messages. It runs on an emulated PC of its own in any
terminal of at least 80 x 25.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # daro_VERSION-REVISION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# DARO is a login shell: the maintainer scripts make it a valid one (/etc/shells) from install to
# purge, and name the accounts it leaves without a shell when it is removed.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/postinst ${CMAKE_SOURCE_DIR}/packaging/prerm
    ${CMAKE_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)  # the scripts 0755, as Debian wants them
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
