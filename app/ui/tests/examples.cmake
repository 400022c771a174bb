# The editor opens every example (they need no corpus, so these run on a fresh clone) and paints it;
# the screenshots land beside the corpus ones.
file(GLOB QUADREL_GUI_EXAMPLES ${CMAKE_SOURCE_DIR}/examples/*.dxf ${CMAKE_SOURCE_DIR}/examples/*.nc
     ${CMAKE_SOURCE_DIR}/examples/*.ngc)
foreach(example ${QUADREL_GUI_EXAMPLES})
    get_filename_component(file_name ${example} NAME)
    string(MAKE_C_IDENTIFIER ${file_name} name)
    add_test(NAME quadrel_gui_example_${name}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/run-gui.sh $<TARGET_FILE:quadrel> ${example}
                     ${CMAKE_BINARY_DIR}/screenshots/example-${name}.png)
    set_tests_properties(quadrel_gui_example_${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 150 LABELS gui
                                                               RESOURCE_LOCK quadrel_gui)
endforeach()
