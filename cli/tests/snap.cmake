# quadrel-cli snap: the mid point of a line under the cursor, the centre of a circle far from its
# points, and a usage error without an aperture.
if(TARGET KwDxf)
    set(KW_SNAP_WORK ${CMAKE_CURRENT_BINARY_DIR}/snap)
    file(MAKE_DIRECTORY ${KW_SNAP_WORK})
    set(KW_SNAP_DRAWING "  0\\nSECTION\\n  2\\nENTITIES\\n  0\\nLINE\\n  8\\n0\\n 10\\n0\\n 20\\n0\\n 30\\n0\\n 11\\n10\\n 21\\n0\\n 31\\n0\\n  0\\nCIRCLE\\n  8\\n0\\n 10\\n0\\n 20\\n0\\n 30\\n0\\n 40\\n10\\n  0\\nENDSEC\\n  0\\nEOF\\n")

    add_test(NAME cli_snap_line_mid_point
        COMMAND sh -c "printf '${KW_SNAP_DRAWING}' > \"$1/line.dxf\" && \"$0\" snap \"$1/line.dxf\" --id 1 --at 4,1 --aperture 2 | grep -qx '{\"kind\":2,\"x\":5.0,\"y\":0.0}'"
            $<TARGET_FILE:quadrel-cli> ${KW_SNAP_WORK})
    add_test(NAME cli_snap_circle_far_from_its_points_gives_its_centre
        COMMAND sh -c "printf '${KW_SNAP_DRAWING}' > \"$1/circle.dxf\" && \"$0\" snap \"$1/circle.dxf\" --id 2 --at 7.07,7.07 --aperture 1 | grep -qx '{\"kind\":3,\"x\":0.0,\"y\":0.0}'"
            $<TARGET_FILE:quadrel-cli> ${KW_SNAP_WORK})
    add_test(NAME cli_snap_without_aperture_is_usage_error
        COMMAND sh -c "printf '${KW_SNAP_DRAWING}' > \"$1/usage.dxf\"; \"$0\" snap \"$1/usage.dxf\" --id 1 --at 4,1; [ $? -eq 2 ]"
            $<TARGET_FILE:quadrel-cli> ${KW_SNAP_WORK})
endif()
