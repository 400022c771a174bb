# quadrel --help, -h and --version answer without a display (before the toolkit starts), exit 0.
add_test(NAME quadrel_help_and_version_need_no_display
    COMMAND sh -c "unset DISPLAY WAYLAND_DISPLAY; for word in --help -h; do \"$0\" $word | grep -q '^usage: quadrel ' || { echo \"$word failed\"; exit 1; }; done; [ \"$(\"$0\" --version)\" = \"quadrel $1\" ]"
        $<TARGET_FILE:quadrel> ${PROJECT_VERSION})
