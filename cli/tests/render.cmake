# quadrel-cli render: every corpus drawing renders offscreen to a PNG (a file without sections is
# refused: the library's corpus test holds that to the manifest), and usage errors exit with 2.
# The build tree's bin/registry.ini names the Draw control, so these run without any setup.
if(TARGET KwDraw)
    set(KW_RENDER_WORK ${CMAKE_CURRENT_BINARY_DIR}/render)
    file(MAKE_DIRECTORY ${KW_RENDER_WORK})

    add_test(NAME cli_render_every_corpus_drawing
        COMMAND sh -c "[ -d \"$1\" ] || exit 77; status=0; for f in $(find \"$1\" -name '*.dxf' | sort); do out=\"$2/$(echo \"$f\" | sed 's|.*/dxf/||; s|/|_|g').png\"; \"$0\" render \"$f\" \"$out\" --size 800x450 2>\"$2/render-errors\"; rc=$?; [ $rc -eq 2 ] && grep -q 'holds no DXF section' \"$2/render-errors\" && continue; [ $rc -eq 0 ] || { echo \"render failed: $f\"; status=1; }; [ -s \"$out\" ] || { echo \"no picture: $f\"; status=1; }; done; exit $status"
            $<TARGET_FILE:quadrel-cli> ${KW_CORPUS_DIR}/dxf ${KW_RENDER_WORK})
    set_tests_properties(cli_render_every_corpus_drawing PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

    add_test(NAME cli_render_with_selection_and_default_size
        COMMAND sh -c "[ -f \"$1\" ] || exit 77; \"$0\" render \"$1\" \"$2/selected.png\" --ids 1,2,3 && [ -s \"$2/selected.png\" ]"
            $<TARGET_FILE:quadrel-cli> ${KW_CORPUS_DIR}/dxf/cadquery/1001.dxf ${KW_RENDER_WORK})
    set_tests_properties(cli_render_with_selection_and_default_size PROPERTIES SKIP_RETURN_CODE 77)

    add_test(NAME cli_render_bad_size_is_usage_error
        COMMAND sh -c "\"$0\" render \"$1\" \"$2/bad.png\" --size 0x10; [ $? -eq 2 ] && \"$0\" render \"$1\" \"$2/bad.png\" --size 100; [ $? -eq 2 ]"
            $<TARGET_FILE:quadrel-cli> ${KW_CORPUS_DIR}/dxf/cadquery/1001.dxf ${KW_RENDER_WORK})
    add_test(NAME cli_render_unreadable_input_is_usage_error
        COMMAND sh -c "\"$0\" render \"$1/no-such-drawing.dxf\" \"$1/out.png\"; [ $? -eq 2 ] && \"$0\" render \"$1/only-input.dxf\"; [ $? -eq 2 ]"
            $<TARGET_FILE:quadrel-cli> ${KW_RENDER_WORK})
endif()

# The control comes only from the registry the lookup names; an empty one means no control.
if(TARGET KwDraw)
    add_test(NAME cli_render_without_registered_control_is_library_failure
        COMMAND sh -c "[ -f \"$2\" ] || exit 77; : > \"$1/empty-registry.ini\"; QUADREL_REGISTRY=\"$1/empty-registry.ini\" \"$0\" render \"$2\" \"$1/none.png\"; [ $? -eq 1 ]"
            $<TARGET_FILE:quadrel-cli> ${CMAKE_CURRENT_BINARY_DIR}/render ${KW_CORPUS_DIR}/dxf/cadquery/1001.dxf)
    set_tests_properties(cli_render_without_registered_control_is_library_failure PROPERTIES SKIP_RETURN_CODE 77)
endif()
