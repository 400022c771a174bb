# End-to-end runs of the editor under a virtual X server: open a corpus drawing or program, paint
# it and save a screenshot (build/screenshots/*.png, kept as CI artefacts).
set(QUADREL_GUI_FILES
    dxf/cadquery/1001.dxf
    dxf/cadquery/MC_12x31.dxf
    dxf/cadquery/spline_freecad.dxf
    nc/cncjs/circle.nc
    nc/cncjs/helical-thread-milling.nc)
foreach(relative ${QUADREL_GUI_FILES})
    string(MAKE_C_IDENTIFIER ${relative} name)
    add_test(NAME quadrel_gui_${name}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/run-gui.sh $<TARGET_FILE:quadrel> ${KW_CORPUS_DIR}/${relative}
                     ${CMAKE_BINARY_DIR}/screenshots/${name}.png)
    # One at a time: the runs share the data directory beside the program and the X displays.
    set_tests_properties(quadrel_gui_${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 150 LABELS gui
                                                       RESOURCE_LOCK quadrel_gui)
endforeach()

# Real input through the window system: the cursor's coordinates in the status bar, a crossing
# drag that selects, typing that reaches the command line, Esc, the wheel.
add_test(NAME quadrel_gui_input
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/run-gui.sh $<TARGET_FILE:quadrel-exercise>
                 ${KW_CORPUS_DIR}/dxf/cadquery/1001.dxf ${CMAKE_BINARY_DIR}/screenshots/input.png --exercise-input)
set_tests_properties(quadrel_gui_input PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 150 LABELS gui
                                                  RESOURCE_LOCK quadrel_gui)

# SIGTERM ends the program through the same shut-down as File > Exit. It shares the log beside
# the program with the runs above, so it runs alone.
add_test(NAME quadrel_gui_sigterm
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/run-terminate.sh $<TARGET_FILE:quadrel>
                 ${KW_CORPUS_DIR}/dxf/cadquery/1001.dxf)
set_tests_properties(quadrel_gui_sigterm PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 150 LABELS gui RUN_SERIAL TRUE)

# Every corpus drawing opens and paints (screenshots in build/screenshots/corpus/).
add_test(NAME quadrel_gui_corpus_sweep
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/run-sweep.sh $<TARGET_FILE:quadrel> ${KW_CORPUS_DIR}/dxf
                 ${CMAKE_BINARY_DIR}/screenshots/corpus)
set_tests_properties(quadrel_gui_corpus_sweep PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1900 LABELS gui
                                                         RESOURCE_LOCK quadrel_gui)

# The command line and undo through the window system: O, 10, a click on a polyline and one beside
# it; then Ctrl+Z; then Edit > Redo; then Delete on a selection and Alt+Backspace. One run per
# stage, each ending with its screenshot.
foreach(stage offset undo redo erase)
    add_test(NAME quadrel_gui_commands_${stage}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/run-gui.sh $<TARGET_FILE:quadrel-exercise>
                     ${KW_CORPUS_DIR}/dxf/dxf2gcode/Polylinie.dxf ${CMAKE_BINARY_DIR}/screenshots/commands-${stage}.png
                     --exercise-commands ${stage})
    set_tests_properties(quadrel_gui_commands_${stage} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 150 LABELS gui
                                                                  RESOURCE_LOCK quadrel_gui)
endforeach()

# Openings that must change nothing: files that are no document each give one message and leave the
# open drawing as it was; a drawing fed through a pipe shows its progress while the view repaints, Esc
# cancels it, and the same pipe fed to its end opens. A save and an EXPLODE with Esc held change
# nothing; without Esc they are done.
add_test(NAME quadrel_gui_opening
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/run-gui.sh $<TARGET_FILE:quadrel-exercise>
                 ${KW_CORPUS_DIR}/dxf/cadquery/1001.dxf ${CMAKE_BINARY_DIR}/screenshots/opening.png
                 --exercise-opening ${CMAKE_BINARY_DIR}/opening-session)
set_tests_properties(quadrel_gui_opening PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 150 LABELS gui
                                                    RESOURCE_LOCK quadrel_gui)
