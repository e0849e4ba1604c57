# Helpers shared by every folder's CMakeLists.txt.

find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)

# orvane_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# One GoogleTest binary, run headless by the common test main, registered with CTest.
function(orvane_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} orvane_test_main GTest::gtest GTest::gmock)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 300)
endfunction()
