# quadrel-cli dxf2nc: summaries, dialects and exit codes on a small plate (dxf2nc_check.sh has the table).
if(TARGET KwCam)
    add_test(NAME cli_dxf2nc_cases
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/dxf2nc_check.sh $<TARGET_FILE:quadrel-cli>
            ${CMAKE_CURRENT_SOURCE_DIR}/tests/data/plate.dxf ${CMAKE_CURRENT_BINARY_DIR}/dxf2nc)
endif()
