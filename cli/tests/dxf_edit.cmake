# quadrel-cli explode: ezdxf reads every corpus drawing exploded whole and places its geometry where
# explode leaves it (skipped without python3-ezdxf or the corpus); cases.tsv has the JSON reports and exit codes of erase and explode.
if(TARGET KwDxf)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/dxf_edit)
    add_test(NAME cli_explode_ezdxf_reads_every_exploded_drawing
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/ezdxf_reads_exploded.py
            $<TARGET_FILE:quadrel-cli> ${KW_CORPUS_DIR}/dxf ${CMAKE_CURRENT_BINARY_DIR}/dxf_edit/ezdxf)
    set_tests_properties(cli_explode_ezdxf_reads_every_exploded_drawing PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
    # Where explode leaves the geometry of block references and extruded entities, against ezdxf's
    # placement of the drawing as read.
    add_test(NAME cli_explode_places_what_ezdxf_places
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/ezdxf_explode_placed_check.py
            $<TARGET_FILE:quadrel-cli> ${KW_CORPUS_DIR}/dxf ${CMAKE_CURRENT_BINARY_DIR}/dxf_edit/placed)
    set_tests_properties(cli_explode_places_what_ezdxf_places PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
# quadrel-cli explode of splines (the corpus's and fixed-seed random rational ones) measured against
# ezdxf's evaluation of the curves (skipped without python3-ezdxf or the corpus).
if(TARGET KwDxf)
    add_test(NAME cli_explode_splines_stay_on_ezdxfs_curves
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/ezdxf_spline_explode_check.py
            $<TARGET_FILE:quadrel-cli> ${KW_CORPUS_DIR}/dxf ${CMAKE_CURRENT_BINARY_DIR}/dxf_edit/splines)
    set_tests_properties(cli_explode_splines_stay_on_ezdxfs_curves PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
