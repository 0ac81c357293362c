# The bash completions, completions/PROGRAM, installed where bash-completion looks them up by the
# program's name. With the tests, bash loads each and completes the program's first word.
include(GNUInstallDirs)

set(completed_programs daro daro-command kipa telo)
foreach(program ${completed_programs})
  install(FILES ${CMAKE_SOURCE_DIR}/completions/${program}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endforeach()
if(DARO_TESTS)
  add_test(NAME bash_completions
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/completions/first_words
                   ${CMAKE_SOURCE_DIR}/completions)
  set_tests_properties(bash_completions PROPERTIES LABELS docs)
endif()
