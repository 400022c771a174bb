# quadrel-cli offset: a square polyline's cutter path is created and reported; the exit codes of the
# command-line contract for a library failure (distance 0) and for usage errors.
if(TARGET KwDxf)
    set(KW_OFFSET_WORK ${CMAKE_CURRENT_BINARY_DIR}/offset)
    file(MAKE_DIRECTORY ${KW_OFFSET_WORK})
    set(KW_OFFSET_SQUARE "  0\\nSECTION\\n  2\\nENTITIES\\n  0\\nLWPOLYLINE\\n  8\\n0\\n 90\\n4\\n 70\\n1\\n 10\\n0\\n 20\\n0\\n 10\\n10\\n 20\\n0\\n 10\\n10\\n 20\\n10\\n 10\\n0\\n 20\\n10\\n  0\\nENDSEC\\n  0\\nEOF\\n")

    add_test(NAME cli_offset_square_outward_creates_its_cutter_path
        COMMAND sh -c "printf '${KW_OFFSET_SQUARE}' > \"$1/square.dxf\" && \"$0\" offset \"$1/square.dxf\" \"$1/out.dxf\" --distance 1 --pick 20,5 --all > \"$1/report.json\" && grep -q '\"created\": *\\[[0-9]' \"$1/report.json\" && \"$0\" entities \"$1/out.dxf\" | grep -c LWPOLYLINE | grep -qx 2"
            $<TARGET_FILE:quadrel-cli> ${KW_OFFSET_WORK})
    add_test(NAME cli_offset_distance_zero_is_library_failure
        COMMAND sh -c "printf '${KW_OFFSET_SQUARE}' > \"$1/zero.dxf\"; \"$0\" offset \"$1/zero.dxf\" \"$1/zero-out.dxf\" --distance 0 --pick 20,5 --all; [ $? -eq 1 ]"
            $<TARGET_FILE:quadrel-cli> ${KW_OFFSET_WORK})
    add_test(NAME cli_offset_without_pick_is_usage_error
        COMMAND sh -c "printf '${KW_OFFSET_SQUARE}' > \"$1/nopick.dxf\"; \"$0\" offset \"$1/nopick.dxf\" \"$1/nopick-out.dxf\" --distance 1 --all; [ $? -eq 2 ]"
            $<TARGET_FILE:quadrel-cli> ${KW_OFFSET_WORK})
endif()
