# quadrel-cli info and entities on every corpus drawing against ezdxf (cases.tsv has the hand-checked
# facts of corpus files and the exit codes of the command-line contract). Skipped (77) without the corpus.
if(TARGET KwDxf)
    set(KW_QUERY_CORPUS ${KW_CORPUS_DIR}/dxf)
    set(KW_QUERY_WORK ${CMAKE_CURRENT_BINARY_DIR}/dxf_query)
    file(MAKE_DIRECTORY ${KW_QUERY_WORK})

    # Every corpus drawing: info and entities succeed with UTF-8 JSON (or both refuse a file ezdxf cannot
    # read either); layers, block names and display colours of the kept entities agree with ezdxf's, and
    # every SPLINE's knots, control-point weights and control points;
    # ezdxf's binary DXF of a drawing gives the entities of its ASCII DXF.
    add_test(NAME cli_entities_agree_with_ezdxf_on_every_corpus_drawing
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/ezdxf_entities_check.py
            $<TARGET_FILE:quadrel-cli> ${KW_QUERY_CORPUS} ${KW_QUERY_WORK}/ezdxf)
    set_tests_properties(cli_entities_agree_with_ezdxf_on_every_corpus_drawing PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
