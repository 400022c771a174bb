# quadrel-cli for NC programs: nc2dxf checked with ezdxf over the corpus in every dialect with
# hand-checked arcs and lines, info and entities of a .txt program, and the --dialect option of info,
# entities and nc2dxf (cases.tsv has the exit codes of the command-line contract).
if(TARGET KwNC AND TARGET KwDxf)
    set(KW_NC_WORK ${CMAKE_CURRENT_BINARY_DIR}/nc)
    file(MAKE_DIRECTORY ${KW_NC_WORK})
    set(KW_NC_FIXTURES ${CMAKE_SOURCE_DIR}/nc/tests/data)

    add_test(NAME cli_nc2dxf_matches_hand_checks_and_ezdxf_reads_every_program
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/nc2dxf_check.py $<TARGET_FILE:quadrel-cli>
            ${KW_CORPUS_DIR}/nc ${KW_NC_WORK}/nc2dxf)
    set_tests_properties(cli_nc2dxf_matches_hand_checks_and_ezdxf_reads_every_program
        PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

    add_test(NAME cli_nc_dialect_option
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/nc_dialect_check.py $<TARGET_FILE:quadrel-cli>
            ${KW_NC_FIXTURES}/standard-bad-arc.nc ${KW_NC_WORK}/dialect)
endif()

if(TARGET KwNC AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src/InfoCommand.cpp
        AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src/EntitiesCommand.cpp)
    add_test(NAME cli_nc_info_and_entities
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/nc_query_check.py $<TARGET_FILE:quadrel-cli>
            ${KW_NC_FIXTURES}/incremental-crlf.txt)
endif()
