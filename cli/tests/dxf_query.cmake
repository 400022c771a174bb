# quadrel-cli info and entities on drawings: hand-checked facts of corpus files, exit codes of the
# command-line contract. Tests that need the corpus skip (77) when it is missing.
if(TARGET KwDxf)
    set(KW_QUERY_CORPUS ${KW_CORPUS_DIR}/dxf)
    set(KW_QUERY_WORK ${CMAKE_CURRENT_BINARY_DIR}/dxf_query)
    file(MAKE_DIRECTORY ${KW_QUERY_WORK})

    # AutoCAD 2004 profile: 38 arcs, 38 lines, 1 circle; 4 blocks; inches.
    add_test(NAME cli_info_reports_the_header_facts_and_counts
        COMMAND sh -c "[ -f \"$1\" ] || exit 77; out=$(\"$0\" info \"$1\") || exit 1; for want in '\"kind\":\"dxf\"' '\"version\":\"2004\"' '\"units\":\"Inches\"' '\"types\":{\"ARC\":38,\"CIRCLE\":1,\"LINE\":38}' '\"entities\":77' '\"blocks\":4' '\"data_count\":78'; do echo \"$out\" | grep -qF \"$want\" || { echo \"missing $want in $out\"; exit 1; }; done"
            $<TARGET_FILE:quadrel-cli> ${KW_QUERY_CORPUS}/cadquery/1001.dxf)
    set_tests_properties(cli_info_reports_the_header_facts_and_counts PROPERTIES SKIP_RETURN_CODE 77)

    # The FreeCAD spline: 14 knots, 10 control points, cubic; the ellipse's ratio and end parameter.
    add_test(NAME cli_entities_pack_the_values_of_each_type
        COMMAND sh -c "[ -f \"$1\" ] || exit 77; out=$(\"$0\" entities \"$1\") || exit 1; [ $(echo \"$out\" | wc -l) -eq 3 ] || exit 1; echo \"$out\" | grep -F '\"name\":\"SPLINE\"' | grep -qF '\"count\":14' || exit 1; echo \"$out\" | grep -F '\"name\":\"SPLINE\"' | grep -qF '[[8.0],[3.0],[14.0],' || exit 1; echo \"$out\" | grep -F '\"name\":\"ELLIPSE\"' | grep -qF '[0.286616],[0.0],[6.28318],[],[],[],[]]' || exit 1; echo \"$out\" | grep -F '\"name\":\"LINE\"' | grep -qF '\"layer\":\"Sketch\"'"
            $<TARGET_FILE:quadrel-cli> ${KW_QUERY_CORPUS}/cadquery/spline_freecad.dxf)
    set_tests_properties(cli_entities_pack_the_values_of_each_type PROPERTIES SKIP_RETURN_CODE 77)

    add_test(NAME cli_entities_blocks_follow_the_top_level_entities
        COMMAND sh -c "[ -f \"$1\" ] || exit 77; out=$(\"$0\" entities \"$1\" --blocks) || exit 1; [ $(echo \"$out\" | grep -c '\"block\":') -ge 1 ] && echo \"$out\" | tail -1 | grep -qF '\"block\":'"
            $<TARGET_FILE:quadrel-cli> ${KW_QUERY_CORPUS}/cadquery/1001.dxf)
    set_tests_properties(cli_entities_blocks_follow_the_top_level_entities PROPERTIES SKIP_RETURN_CODE 77)

    # A drawing in a newer format than AC1021 keeps its blocks and reports its version.
    add_test(NAME cli_info_reads_drawings_newer_than_2007
        COMMAND sh -c "for f in \"$1\"/*/*.dxf \"$1\"/*/*.DXF; do [ -f \"$f\" ] || continue; head -c 4000 \"$f\" | tr -d '\\r' | grep -A2 -x '\\$ACADVER' | grep -qx 'AC1032' || continue; out=$(\"$0\" info \"$f\") || exit 1; echo \"$out\" | grep -qF '\"version\":\"2018\"' || { echo \"$f: $out\"; exit 1; }; exit 0; done; exit 77"
            $<TARGET_FILE:quadrel-cli> ${KW_QUERY_CORPUS})
    set_tests_properties(cli_info_reads_drawings_newer_than_2007 PROPERTIES SKIP_RETURN_CODE 77)

    # Every corpus drawing: info and entities succeed with UTF-8 JSON (or both refuse a file ezdxf cannot
    # read either); layers, block names and display colours of the kept entities agree with ezdxf's;
    # ezdxf's binary DXF of a drawing gives the entities of its ASCII DXF.
    add_test(NAME cli_entities_agree_with_ezdxf_on_every_corpus_drawing
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/ezdxf_entities_check.py
            $<TARGET_FILE:quadrel-cli> ${KW_QUERY_CORPUS} ${KW_QUERY_WORK}/ezdxf)
    set_tests_properties(cli_entities_agree_with_ezdxf_on_every_corpus_drawing PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

    # Files that are no drawing Quadrel reads: exit 2 and one line that says why.
    add_test(NAME cli_files_that_are_no_drawing_are_refused_in_one_line
        COMMAND sh -c "cd \"$1\" && : > empty.dxf && printf 'AC1015\\000\\000\\000\\000\\000\\000' > dwg.dxf && head -c 4096 /dev/urandom > random.dxf && mkdir -p folder.dxf && printf '  0\\nEOF\\n' > nosection.dxf && for f in empty dwg random folder nosection; do for run in \"info $f.dxf\" \"entities $f.dxf\" \"save $f.dxf out.dxf\"; do \"$0\" $run 2> why.txt >/dev/null; rc=$?; [ $rc -eq 2 ] || { echo \"$run: exit $rc\"; exit 1; }; [ $(wc -l < why.txt) -eq 1 ] || { echo \"$run:\"; cat why.txt; exit 1; }; done; done; [ ! -e out.dxf ]"
            $<TARGET_FILE:quadrel-cli> ${KW_QUERY_WORK})
    add_test(NAME cli_info_reports_a_drawing_cut_short
        COMMAND sh -c "printf '  0\\nSECTION\\n  2\\nENTITIES\\n  0\\nPOINT\\n 10\\n1.0\\n 20\\n2.0\\n' > \"$1/cut.dxf\" && out=$(\"$0\" info \"$1/cut.dxf\") && echo \"$out\" | grep -qF '\"cut_short\":true' && echo \"$out\" | grep -qF '\"entities\":1'"
            $<TARGET_FILE:quadrel-cli> ${KW_QUERY_WORK})

    add_test(NAME cli_info_unreadable_input_is_usage_error
        COMMAND sh -c "\"$0\" info \"$1/no-such-drawing.dxf\"; [ $? -eq 2 ]" $<TARGET_FILE:quadrel-cli> ${KW_QUERY_WORK})
    add_test(NAME cli_entities_unknown_option_is_usage_error
        COMMAND sh -c "printf '  0\\nEOF\\n' > \"$1/empty.dxf\"; \"$0\" entities \"$1/empty.dxf\" --bogus x; [ $? -eq 2 ]"
            $<TARGET_FILE:quadrel-cli> ${KW_QUERY_WORK})
    add_test(NAME cli_info_of_a_drawing_without_entities
        COMMAND sh -c "printf '  0\\nSECTION\\n  2\\nENTITIES\\n  0\\nENDSEC\\n  0\\nEOF\\n' > \"$1/none.dxf\"; out=$(\"$0\" info \"$1/none.dxf\") || exit 1; echo \"$out\" | grep -qF '\"version\":\"Unknown\"' && echo \"$out\" | grep -qF '\"entities\":0' && echo \"$out\" | grep -qF '\"drawing_size\":null'"
            $<TARGET_FILE:quadrel-cli> ${KW_QUERY_WORK})
endif()
