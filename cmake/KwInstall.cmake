# The installed tree: programs in bin/, and everything the programs load (the shared libraries, the
# Draw module, its class registry, the registration tool and a language library) in lib/quadrel/,
# where the programs look for them beside their own directory (kw::InstalledLibraryDirectory).
# The run paths are relative, so a tree works from any prefix and when moved.
set(KW_INSTALL_LIBRARY_DIR lib/quadrel)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../${KW_INSTALL_LIBRARY_DIR}")

# kw_install_library(TARGET...): a shared library or module of the programs.
function(kw_install_library)
    foreach(target ${ARGN})
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
        install(TARGETS ${target} LIBRARY DESTINATION ${KW_INSTALL_LIBRARY_DIR})
    endforeach()
endfunction()
