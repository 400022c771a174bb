# quadrel-cli save: exit codes of the command-line contract, byte-identical second saves, and the
# ezdxf oracle comparing every corpus drawing with its saved copy (skipped when python3-ezdxf or the
# corpus is missing).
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
        COMMAND sh -c "printf '  0\\r\\nSECTION\\r\\n  2\\r\\nENTITIES\\r\\n  0\\r\\nENDSEC\\r\\n  0\\r\\nEOF\\r\\n' > \"$1/in.dxf\"; \"$0\" save \"$1/in.dxf\" \"$1/no-such-folder/out.dxf\"; [ $? -eq 1 ]"
            $<TARGET_FILE:quadrel-cli> ${KW_SAVE_WORK})

    # ezdxf must see in every saved drawing what it sees in the source, but for the differences the
    # list still holds; the check itself must pass a byte-for-byte copy of every drawing ...
    add_test(NAME cli_save_ezdxf_sees_what_the_source_holds
        COMMAND ${CMAKE_SOURCE_DIR}/tools/ezdxf-check --corpus ${KW_CORPUS_DIR}/dxf --work ${KW_SAVE_WORK}/ezdxf
            --jobs 4 --expected ${CMAKE_CURRENT_SOURCE_DIR}/tests/ezdxf_save_differences.tsv
            --cli $<TARGET_FILE:quadrel-cli> -- $<TARGET_FILE:quadrel-cli> save)
    add_test(NAME cli_save_ezdxf_check_passes_a_byte_copy
        COMMAND ${CMAKE_SOURCE_DIR}/tools/ezdxf-check --corpus ${KW_CORPUS_DIR}/dxf --work ${KW_SAVE_WORK}/ezdxf-copy
            --jobs 4 -- cp)
    set_tests_properties(cli_save_ezdxf_sees_what_the_source_holds cli_save_ezdxf_check_passes_a_byte_copy
        PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 PROCESSORS 4)
    # ... and must catch savers that each change one thing (a value, an entity, the order, a table entry,
    # a header variable, a handle, an object's reactors).
    add_test(NAME cli_save_ezdxf_check_catches_each_change
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/ezdxf_check_mutants.py
            ${CMAKE_SOURCE_DIR}/tools/ezdxf-check ${KW_CORPUS_DIR}/dxf/cadquery ${KW_SAVE_WORK}/mutants)
    set_tests_properties(cli_save_ezdxf_check_catches_each_change PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
