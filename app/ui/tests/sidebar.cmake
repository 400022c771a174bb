# The Kwik Tools side bar, the Option and Customize dialogs and the file dialog driven end to end
# under a virtual X server: a hovered arc in the Property panel, a key typed there, NC_DIALECT set on
# the NC Programs page, a colour and the command bar changed through Customize, and the preview's
# five information lines. Screenshots go to build/screenshots/dialogs/.
add_test(NAME quadrel_gui_sidebar_and_dialogs
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/run-gui.sh $<TARGET_FILE:quadrel-exercise>
                 ${KW_CORPUS_DIR}/dxf/cadquery/1001.dxf ${CMAKE_BINARY_DIR}/screenshots/sidebar-and-dialogs.png
                 --exercise-dialogs ${CMAKE_BINARY_DIR}/screenshots/dialogs)
set_tests_properties(quadrel_gui_sidebar_and_dialogs PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 150 LABELS gui
                                                                RESOURCE_LOCK quadrel_gui)
