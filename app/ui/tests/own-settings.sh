# Sourced by the scripts that run the editor under test: the run gets a settings folder of its own.
# The editor keeps its settings in Data/Ini beside the program, which the user's runs and the
# benchmarks share; a test that hides the command bar or changes a colour must not leave that
# behind, nor find what an earlier run left. So the folder is moved aside, the run starts from the
# defaults, and the folder comes back as it was however the script ends (unless it is killed).
# Usage: own_settings QUADREL   (sets an EXIT trap; add more to clean up with own_settings_also)
own_settings() {
    settings_folder="$(dirname "$1")/Data/Ini"
    # Runs beside the same program take turns: each would otherwise put the other's folder back.
    mkdir -p "$(dirname "$settings_folder")"
    exec {settings_lock}>"$(dirname "$settings_folder")/.settings.lock"
    flock "$settings_lock"
    settings_kept=$(mktemp -d)
    settings_cleanup=""
    [ -d "$settings_folder" ] && mv "$settings_folder" "$settings_kept/Ini"
    trap own_settings_back EXIT
}

# A command the EXIT trap runs too.
own_settings_also() {
    settings_cleanup="$settings_cleanup$1;"
}

own_settings_back() {
    rm -rf "$settings_folder"
    [ -d "$settings_kept/Ini" ] && mv "$settings_kept/Ini" "$settings_folder"
    rmdir "$settings_kept"
    eval "$settings_cleanup"
}
