# The Debian package: `cpack -G DEB` in a release build. Its dependencies are read from the shared
# libraries the installed programs and modules link (dpkg-shlibdeps), not listed by hand.
set(CPACK_PACKAGE_NAME quadrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D CAD editor for DXF drawings and NC cutting programs")
set(CPACK_PACKAGE_DESCRIPTION
    "Quadrel prepares part outlines for laser, plasma and waterjet cutting and for bending machines. "
    "It opens ASCII DXF drawings and G-code NC programs, shows them in an OpenGL view and edits them "
    "with typed commands (ERASE, EXPLODE, OFFSET). quadrel-cli does the same jobs from the shell.")
set(CPACK_PACKAGE_CONTACT "Quadrel developers <quadrel@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs' own libraries live in the package's private directory; dpkg-shlibdeps is told where
# they are so that it does not look for another package that provides them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
include(CPack)
