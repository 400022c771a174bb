# quadrel-cli --progress: quiet without it; with it only progress lines on standard error, and the same
# output and files.
if(TARGET KwDxf)
    add_test(NAME cli_progress_only_when_asked
        COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/progress_check.py $<TARGET_FILE:quadrel-cli>
            ${CMAKE_CURRENT_BINARY_DIR}/progress)
endif()
