# The Windows windows' own behaviour, on real windows: the test program runs
# under Wine with an X server of its own, alone, since it measures the fade.
add_executable(test_win32_windows ${CMAKE_SOURCE_DIR}/tests/ui/win32/win32_windows.cpp
  ${ZK_WIN32_RESOURCES})
target_link_libraries(test_win32_windows PRIVATE zk_win32ui GTest::gtest GTest::gtest_main)
target_include_directories(test_win32_windows PRIVATE ${CMAKE_SOURCE_DIR})
find_program(ZK_XVFB Xvfb)
if(ZK_XVFB)
  add_test(NAME win32_windows
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/ui/win32/with_display.sh
            ${CMAKE_SOURCE_DIR}/tests/e2e/wine.sh ${CMAKE_BINARY_DIR}/wineprefix-windows
            $<TARGET_FILE:test_win32_windows>)
  set_tests_properties(win32_windows PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
else()
  message(STATUS "Xvfb missing: the tests of the Windows windows are left out")
endif()
