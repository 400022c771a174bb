# The installed tree and the Debian package, each checked from outside the build tree.
set(KW_INSTALL_TEST_DRAWING ${CMAKE_SOURCE_DIR}/examples/flange.dxf)

# Installs into a temporary prefix, moves the tree, hides the build tree and runs the installed
# quadrel-cli info and render, and the editor's screenshot under a virtual X server.
add_test(NAME install_tree
         COMMAND ${CMAKE_SOURCE_DIR}/tests/run-install.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                 ${KW_INSTALL_TEST_DRAWING})
set_tests_properties(install_tree PROPERTIES TIMEOUT 300 LABELS install RESOURCE_LOCK quadrel_gui)

# The package of a release build: its control data and file list, and its programs run from the
# unpacked files.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    add_test(NAME install_package
             COMMAND ${CMAKE_SOURCE_DIR}/tests/run-package.sh ${CMAKE_BINARY_DIR} ${KW_INSTALL_TEST_DRAWING})
    set_tests_properties(install_package PROPERTIES TIMEOUT 300 LABELS install SKIP_RETURN_CODE 77)
endif()
