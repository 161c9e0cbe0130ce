# Universal-file reader tests: text primitives, the model and mode readers,
# files as analysis tools write them, hostile input and the examples.
set(UFF_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(uff_tests
  ${UFF_TEST_DIR}/uff_text_test.cpp
  ${UFF_TEST_DIR}/uff_model_test.cpp
  ${UFF_TEST_DIR}/uff_mode_test.cpp
  ${UFF_TEST_DIR}/uff_files_test.cpp
  ${UFF_TEST_DIR}/uff_hostile_test.cpp
  ${UFF_TEST_DIR}/uff_files_hostile_test.cpp
  ${UFF_TEST_DIR}/uff_blocks_test.cpp

  ${UFF_TEST_DIR}/uff_fe_test.cpp)
target_link_libraries(uff_tests PRIVATE oscivista_core ov_test_files GTest::gtest GTest::gtest_main)
target_compile_definitions(uff_tests PRIVATE
  UFF_TEST_DATA="${UFF_TEST_DIR}/data/uff"
  UFF_EXAMPLES_DIR="${UFF_TEST_DIR}/../../examples")

# A locale whose decimal separator is a comma, built into the build tree so
# the tests need no locale installed on the machine (tests skip without it).
find_program(UFF_LOCALEDEF localedef)
set(UFF_LOCALE_DIR ${CMAKE_CURRENT_BINARY_DIR}/uff_locale)
if(UFF_LOCALEDEF AND NOT EXISTS ${UFF_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC)
  file(MAKE_DIRECTORY ${UFF_LOCALE_DIR})
  execute_process(COMMAND ${UFF_LOCALEDEF} -i de_DE -f UTF-8 ${UFF_LOCALE_DIR}/de_DE.UTF-8
                  RESULT_VARIABLE UFF_LOCALEDEF_RESULT OUTPUT_QUIET ERROR_QUIET)
endif()
gtest_discover_tests(uff_tests
  PROPERTIES LABELS readers ENVIRONMENT "LOCPATH=${UFF_LOCALE_DIR}"
  DISCOVERY_TIMEOUT 60)

# Allocation failures, of the model readers and of the datasets of FE solvers
# and modal test systems: a program of its own, because it replaces the
# global allocation functions.
add_executable(uff_alloc_tests ${UFF_TEST_DIR}/uff_alloc_test.cpp)
target_link_libraries(uff_alloc_tests PRIVATE oscivista_core ov_test_files GTest::gtest GTest::gtest_main)
target_compile_definitions(uff_alloc_tests PRIVATE UFF_TEST_DATA="${UFF_TEST_DIR}/data/uff")
target_compile_options(uff_alloc_tests PRIVATE -Wno-mismatched-new-delete)
gtest_discover_tests(uff_alloc_tests PROPERTIES LABELS readers DISCOVERY_TIMEOUT 60)
