# Random drawings that ezdxf writes from fixed seeds, through open, save, the queries, erase, explode,
# offset and their undo and redo, judged by ezdxf (skipped without python3-ezdxf). A longer run of more
# seeds: bench/random_drawings_check.
if(TARGET KwDxf AND TARGET QuadrelCore_HistoryManagerTest)
    add_test(NAME cli_random_drawings_ezdxf_sees_what_quadrel_reads_saves_and_edits
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/ezdxf_random_check.py
            $<TARGET_FILE:quadrel-cli> $<TARGET_FILE:QuadrelCore_HistoryManagerTest>
            ${CMAKE_CURRENT_BINARY_DIR}/dxf_random --seeds 0 100 --jobs 4
            --expected ${CMAKE_CURRENT_SOURCE_DIR}/tests/ezdxf_random_differences.tsv)
    set_tests_properties(cli_random_drawings_ezdxf_sees_what_quadrel_reads_saves_and_edits
        PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 PROCESSORS 4)
endif()
