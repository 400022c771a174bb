# quadrel-cli save: the ezdxf oracle comparing every corpus drawing with its saved copy (skipped when
# python3-ezdxf or the corpus is missing); cases.tsv has byte-identical second saves and exit codes.
if(TARGET KwDxf)
    set(KW_SAVE_WORK ${CMAKE_CURRENT_BINARY_DIR}/dxf_save)
    file(MAKE_DIRECTORY ${KW_SAVE_WORK})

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
