# The quadrel-cli cases of cases.tsv (commands on small fixtures in tests/data and on corpus files, with
# the exit status and output the command-line contract gives): each test of the table is a CTest test
# of its own, which run_cases.py runs in a fresh folder.
set(KW_CLI_CASES ${CMAKE_CURRENT_SOURCE_DIR}/tests/cases.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KW_CLI_CASES})
file(READ ${KW_CLI_CASES} kw_cli_cases_text)
string(REGEX MATCHALL "\ncli_[a-z0-9_]+\t" kw_cli_case_names "\n${kw_cli_cases_text}")
string(REGEX REPLACE "[\n\t]" "" kw_cli_case_names "${kw_cli_case_names}")
list(REMOVE_DUPLICATES kw_cli_case_names)
foreach(name ${kw_cli_case_names})
    add_test(NAME ${name}
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/run_cases.py ${KW_CLI_CASES}
            $<TARGET_FILE:quadrel-cli> ${CMAKE_CURRENT_SOURCE_DIR}/tests/data ${CMAKE_CURRENT_BINARY_DIR}/cases/${name}
            ${KW_CORPUS_DIR} ${CMAKE_SOURCE_DIR} ${name})
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endforeach()
