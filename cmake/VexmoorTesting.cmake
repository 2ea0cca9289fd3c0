# vexmoor_add_test(NAME SOURCES ... LIBS ...)
# One test executable with the shared test main (one QApplication, a fresh
# temporary HOME and XDG folders), run headless and without a person.
add_library(vexmoor_testmain STATIC ${CMAKE_SOURCE_DIR}/tests/testmain.cpp)
target_link_libraries(vexmoor_testmain PUBLIC GTest::gtest Qt5::Widgets Qt5::Test)
target_include_directories(vexmoor_testmain PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)

set(VEXMOOR_TEST_ENV
    QT_QPA_PLATFORM=offscreen
    LANG=C.UTF-8
    LC_ALL=C.UTF-8
    BRENLOW_NONINTERACTIVE=1
    VEXMOOR_APP_DIR=${VEXMOOR_APP_DIR}
    VEXMOOR_SOURCE_DIR=${CMAKE_SOURCE_DIR})

function(vexmoor_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Tests live outside the application folder; they find libBrenlow.so there.
  set_target_properties(${name} PROPERTIES BUILD_RPATH "${VEXMOOR_APP_DIR}")
  target_link_libraries(${name} PRIVATE vexmoor_testmain ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VEXMOOR_TEST_ENV}" TIMEOUT 300)
endfunction()
