# quadrel-cli info's "view", the window of the editor's first view, over the corpus and the examples.
add_test(NAME cli_info_view_shows_the_whole_drawing
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/info_view_check.py $<TARGET_FILE:quadrel-cli>
        ${CMAKE_CURRENT_BINARY_DIR} ${KW_CORPUS_DIR} ${CMAKE_SOURCE_DIR}/examples)
set_tests_properties(cli_info_view_shows_the_whole_drawing PROPERTIES TIMEOUT 600)
