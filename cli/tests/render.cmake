# quadrel-cli render: every corpus drawing renders offscreen to a PNG (cases.tsv has the other cases).
# The build tree's bin/registry.ini names the Draw control, so this runs without any setup.
if(TARGET KwDraw)
    add_test(NAME cli_render_every_corpus_drawing
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/render_corpus_check.sh $<TARGET_FILE:quadrel-cli>
            ${KW_CORPUS_DIR}/dxf ${CMAKE_CURRENT_BINARY_DIR}/render)
    set_tests_properties(cli_render_every_corpus_drawing PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
