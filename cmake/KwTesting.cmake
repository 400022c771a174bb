# kw_add_test(NAME SOURCES <files...> LIBS <targets...>)
# A GoogleTest program registered with CTest, linked with the shared test support (tests/support). Tests see two directories as compile definitions:
# KW_TEST_DATA_DIR (the module's tests/data) and KW_CORPUS_DIR (the shared corpus of public files).
find_package(GTest REQUIRED)
include(GoogleTest)

function(kw_add_test NAME)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${NAME} ${ARG_SOURCES})
    target_link_libraries(${NAME} PRIVATE ${ARG_LIBS} kw_test_support GTest::gtest GTest::gtest_main)
    target_compile_definitions(${NAME} PRIVATE
        KW_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
        KW_CORPUS_DIR="${KW_CORPUS_DIR}")
    set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 120)
endfunction()
