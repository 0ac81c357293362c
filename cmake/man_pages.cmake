# The manual pages: doc/man/NAME.SECTION.scd, written in scdoc, become the roff pages
# man/NAME.SECTION of the build tree and are installed into share/man/manSECTION. With the tests,
# each page is rendered by man, which must not warn.
include(GNUInstallDirs)
find_program(SCDOC scdoc REQUIRED)

file(GLOB man_page_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/doc/man/*.scd)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
set(man_pages "")
foreach(source ${man_page_sources})
  get_filename_component(page ${source} NAME_WLE)  # daro.1, machine.toml.5
  string(REGEX MATCH "[0-9]$" section ${page})
  set(roff ${CMAKE_BINARY_DIR}/man/${page})
  # Installed compressed, as Debian keeps its manual pages (-n: the same bytes at every build).
  add_custom_command(
    OUTPUT ${roff} ${roff}.gz
    COMMAND sh -c "\"$0\" < \"$1\" > \"$2\" && gzip -9nc \"$2\" > \"$2.gz\""
            ${SCDOC} ${source} ${roff}
    DEPENDS ${source}
    COMMENT "Writing the manual page ${page}"
    VERBATIM)
  list(APPEND man_pages ${roff} ${roff}.gz)
  install(FILES ${roff}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  if(DARO_TESTS)
    add_test(NAME man_page_${page}
             COMMAND ${CMAKE_SOURCE_DIR}/tests/man_pages/render_without_warnings ${roff})
    set_tests_properties(man_page_${page} PROPERTIES LABELS docs)
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
