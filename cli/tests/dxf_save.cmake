# quadrel-cli save: exit codes of the command-line contract, byte-identical second saves, and the
# ezdxf oracle over the whole corpus (skipped when python3-ezdxf or the corpus is missing).
if(TARGET KwDxf)
    set(KW_SAVE_WORK ${CMAKE_CURRENT_BINARY_DIR}/dxf_save)
    file(MAKE_DIRECTORY ${KW_SAVE_WORK})

    add_test(NAME cli_save_twice_is_identical
        COMMAND sh -c "[ -f \"$1\" ] || exit 77; \"$0\" save \"$1\" \"$2/first.dxf\" && \"$0\" save \"$2/first.dxf\" \"$2/second.dxf\" && cmp \"$2/first.dxf\" \"$2/second.dxf\""
            $<TARGET_FILE:quadrel-cli> ${KW_CORPUS_DIR}/dxf/cadquery/1001.dxf ${KW_SAVE_WORK})
    set_tests_properties(cli_save_twice_is_identical PROPERTIES SKIP_RETURN_CODE 77)

    add_test(NAME cli_save_unreadable_input_is_usage_error
        COMMAND sh -c "\"$0\" save \"$1/no-such-drawing.dxf\" \"$1/out.dxf\"; [ $? -eq 2 ]"
            $<TARGET_FILE:quadrel-cli> ${KW_SAVE_WORK})
    add_test(NAME cli_save_missing_output_is_usage_error
        COMMAND sh -c "\"$0\" save \"$1\"; [ $? -eq 2 ]" $<TARGET_FILE:quadrel-cli> ${KW_SAVE_WORK}/in.dxf)
    add_test(NAME cli_save_unwritable_output_is_library_failure
        COMMAND sh -c "printf '  0\\r\\nEOF\\r\\n' > \"$1/in.dxf\"; \"$0\" save \"$1/in.dxf\" \"$1/no-such-folder/out.dxf\"; [ $? -eq 1 ]"
            $<TARGET_FILE:quadrel-cli> ${KW_SAVE_WORK})

    add_test(NAME cli_save_ezdxf_reads_every_saved_drawing
        COMMAND ${CMAKE_SOURCE_DIR}/tools/ezdxf-check --cli $<TARGET_FILE:quadrel-cli>
            --corpus ${KW_CORPUS_DIR}/dxf --work ${KW_SAVE_WORK}/ezdxf)
    set_tests_properties(cli_save_ezdxf_reads_every_saved_drawing PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
