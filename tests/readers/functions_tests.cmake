# Tests of measured functions (datasets 58 and 58b, 151, 164, 2414 results)
# and of the scene that shows them, on fixtures written from a known modal
# model (data/functions, made by examples/generate_uff.py --functions).
set(FUNCTIONS_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(functions_tests
  ${FUNCTIONS_TEST_DIR}/uff_functions_test.cpp
  ${FUNCTIONS_TEST_DIR}/responses_test.cpp
  ${FUNCTIONS_TEST_DIR}/ufffun_test.cpp)
target_link_libraries(functions_tests PRIVATE oscivista_core ov_test_files GTest::gtest GTest::gtest_main)
target_compile_definitions(functions_tests PRIVATE FUNCTIONS_TEST_DATA="${FUNCTIONS_TEST_DIR}/data/functions"
  FUNCTIONS_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
gtest_discover_tests(functions_tests PROPERTIES LABELS readers DISCOVERY_TIMEOUT 60)

# Allocation failures of the functions' scene: a program of its own, because
# it replaces the global allocation functions.
add_executable(functions_alloc_tests ${FUNCTIONS_TEST_DIR}/functions_alloc_test.cpp)
target_link_libraries(functions_alloc_tests PRIVATE oscivista_core ov_test_files GTest::gtest GTest::gtest_main)
target_compile_definitions(functions_alloc_tests PRIVATE FUNCTIONS_TEST_DATA="${FUNCTIONS_TEST_DIR}/data/functions")
target_compile_options(functions_alloc_tests PRIVATE -Wno-mismatched-new-delete)
gtest_discover_tests(functions_alloc_tests PROPERTIES LABELS readers DISCOVERY_TIMEOUT 60)
