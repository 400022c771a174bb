# quadrel-cli erase and explode: the JSON report from the history lists, exit codes of the contract,
# and ezdxf reading every corpus drawing exploded whole (skipped without python3-ezdxf or the corpus).
if(TARGET KwDxf)
    set(KW_EDIT_WORK ${CMAKE_CURRENT_BINARY_DIR}/dxf_edit)
    file(MAKE_DIRECTORY ${KW_EDIT_WORK})
    # Two LINEs and a closed square LWPOLYLINE, written by each test into a folder of its own: tests
    # run in parallel and must not rewrite one another's input.
    set(KW_EDIT_FIXTURE "mkdir -p \"$1\" && printf '  0\\nSECTION\\n  2\\nENTITIES\\n  0\\nLINE\\n  8\\n0\\n 10\\n0\\n 20\\n0\\n 11\\n1\\n 21\\n0\\n  0\\nLINE\\n  8\\n0\\n 10\\n0\\n 20\\n1\\n 11\\n1\\n 21\\n1\\n  0\\nLWPOLYLINE\\n  8\\nCUT\\n 90\\n4\\n 70\\n1\\n 10\\n0\\n 20\\n0\\n 10\\n2\\n 20\\n0\\n 10\\n2\\n 20\\n2\\n 10\\n0\\n 20\\n2\\n  0\\nENDSEC\\n  0\\nEOF\\n' > \"$1/in.dxf\"")

    add_test(NAME cli_erase_reports_removed_ids
        COMMAND sh -c "${KW_EDIT_FIXTURE}; out=$(\"$0\" erase \"$1/in.dxf\" \"$1/erased.dxf\" --ids 2,9) && [ \"$out\" = '{\"result\":0,\"removed\":[2],\"created\":[]}' ] && [ -f \"$1/erased.dxf\" ]"
            $<TARGET_FILE:quadrel-cli> ${KW_EDIT_WORK}/cli_erase_reports_removed_ids)
    add_test(NAME cli_erase_all_leaves_no_entity
        COMMAND sh -c "${KW_EDIT_FIXTURE}; \"$0\" erase \"$1/in.dxf\" \"$1/none.dxf\" --all | grep -q '\"removed\":\\[1,2,3\\]' && ! grep -q '^LINE' \"$1/none.dxf\""
            $<TARGET_FILE:quadrel-cli> ${KW_EDIT_WORK}/cli_erase_all_leaves_no_entity)
    add_test(NAME cli_explode_reports_removed_and_created
        COMMAND sh -c "${KW_EDIT_FIXTURE}; out=$(\"$0\" explode \"$1/in.dxf\" \"$1/exploded.dxf\" --ids 3) && [ \"$out\" = '{\"result\":0,\"removed\":[3],\"created\":[4,5,6,7]}' ] && ! grep -q '^LWPOLYLINE' \"$1/exploded.dxf\""
            $<TARGET_FILE:quadrel-cli> ${KW_EDIT_WORK}/cli_explode_reports_removed_and_created)
    add_test(NAME cli_explode_takes_tolerances
        COMMAND sh -c "${KW_EDIT_FIXTURE}; \"$0\" explode \"$1/in.dxf\" \"$1/t.dxf\" --all --tolerance 0.1 --line 0.001 --radius 100"
            $<TARGET_FILE:quadrel-cli> ${KW_EDIT_WORK}/cli_explode_takes_tolerances)
    add_test(NAME cli_edit_selection_is_required_once
        COMMAND sh -c "${KW_EDIT_FIXTURE}; \"$0\" erase \"$1/in.dxf\" \"$1/x.dxf\"; a=$?; \"$0\" explode \"$1/in.dxf\" \"$1/x.dxf\" --all --ids 1; b=$?; \"$0\" explode \"$1/in.dxf\" \"$1/x.dxf\" --ids 1,x; c=$?; \"$0\" explode \"$1/in.dxf\" \"$1/x.dxf\" --all --radius big; d=$?; [ $a -eq 2 ] && [ $b -eq 2 ] && [ $c -eq 2 ] && [ $d -eq 2 ] && [ ! -f \"$1/x.dxf\" ]"
            $<TARGET_FILE:quadrel-cli> ${KW_EDIT_WORK}/cli_edit_selection_is_required_once)
    add_test(NAME cli_edit_unreadable_input_is_usage_error
        COMMAND sh -c "\"$0\" explode \"$1/no-such.dxf\" \"$1/y.dxf\" --all; [ $? -eq 2 ]"
            $<TARGET_FILE:quadrel-cli> ${KW_EDIT_WORK}/cli_edit_unreadable_input_is_usage_error)
    add_test(NAME cli_edit_unwritable_output_is_library_failure
        COMMAND sh -c "${KW_EDIT_FIXTURE}; \"$0\" erase \"$1/in.dxf\" \"$1/no-such-folder/out.dxf\" --ids 1 > /dev/null; [ $? -eq 1 ]"
            $<TARGET_FILE:quadrel-cli> ${KW_EDIT_WORK}/cli_edit_unwritable_output_is_library_failure)

    add_test(NAME cli_explode_ezdxf_reads_every_exploded_drawing
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/ezdxf_reads_exploded.py
            $<TARGET_FILE:quadrel-cli> ${KW_CORPUS_DIR}/dxf ${KW_EDIT_WORK}/ezdxf)
    set_tests_properties(cli_explode_ezdxf_reads_every_exploded_drawing PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
