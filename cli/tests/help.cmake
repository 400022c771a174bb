# quadrel-cli --help, -h, help COMMAND and --version; every command's example runs on the examples.
add_test(NAME cli_help_explains_every_command_and_its_examples_run
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/help_check.py $<TARGET_FILE:quadrel-cli> ${PROJECT_VERSION}
        ${CMAKE_SOURCE_DIR}/examples)
