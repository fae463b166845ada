# The Windows windows' own behaviour, on real windows: the test program runs
# under Wine with an X server of its own, alone, since it measures the fade.
add_executable(test_win32_windows ${CMAKE_SOURCE_DIR}/tests/ui/win32/win32_windows.cpp
  ${ZK_WIN32_RESOURCES})
target_link_libraries(test_win32_windows PRIVATE zk_win32ui GTest::gtest GTest::gtest_main)
target_include_directories(test_win32_windows PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(test_win32_windows PRIVATE ${ZK_RESOURCE_DEFINITIONS} ZK_VERSION="${PROJECT_VERSION}")
target_link_libraries(test_win32_windows PRIVATE version)
# It reads the version resource of zorkubik.exe beside it.
add_dependencies(test_win32_windows zorkubik)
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

# The window behaviour shared by both front-ends, here on the Windows one:
# the same suite as on Qt, with a helper program as the second process that
# holds a file.
add_executable(test_window_behaviour ${CMAKE_SOURCE_DIR}/tests/ui/window_behaviour.cpp
  ${CMAKE_SOURCE_DIR}/tests/ui/driver/win32_driver.cpp ${ZK_WIN32_RESOURCES})
target_link_libraries(test_window_behaviour PRIVATE zk_win32ui zk_win32 GTest::gtest GTest::gtest_main)
target_include_directories(test_window_behaviour PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(test_window_behaviour zk_file_helper)
find_program(ZK_OPENBOX openbox)
find_program(ZK_XPROP xprop)
if(ZK_XVFB AND ZK_OPENBOX AND ZK_XPROP)
  add_test(NAME window_behaviour
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/ui/win32/with_display.sh --window-manager
            ${CMAKE_SOURCE_DIR}/tests/e2e/wine.sh ${CMAKE_BINARY_DIR}/wineprefix-windows
            $<TARGET_FILE:test_window_behaviour>)
  set_tests_properties(window_behaviour PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
else()
  message(STATUS "Xvfb, openbox or xprop missing: the window behaviour under Wine is left out")
endif()

# The windows laid out at 120 and 144 dots per inch, and a round judged at
# each scale, each scale in a Wine prefix of its own.
if(ZK_XVFB AND ZK_OPENBOX AND ZK_XPROP)
  foreach(dpi 120 144)
    add_test(NAME win32_windows_at_${dpi}dpi
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/ui/win32/with_display.sh --window-manager
              bash ${CMAKE_SOURCE_DIR}/tests/ui/win32/at_dpi.sh ${dpi} ${CMAKE_SOURCE_DIR}/tests/e2e/wine.sh
              ${CMAKE_BINARY_DIR}/wineprefix-${dpi}dpi $<TARGET_FILE:test_win32_windows>
              --gtest_filter=DisplayScale.*)
    add_test(NAME window_behaviour_at_${dpi}dpi
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/ui/win32/with_display.sh --window-manager
              bash ${CMAKE_SOURCE_DIR}/tests/ui/win32/at_dpi.sh ${dpi} ${CMAKE_SOURCE_DIR}/tests/e2e/wine.sh
              ${CMAKE_BINARY_DIR}/wineprefix-${dpi}dpi $<TARGET_FILE:test_window_behaviour>)
    set_tests_properties(win32_windows_at_${dpi}dpi window_behaviour_at_${dpi}dpi
      PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
    # The screen of 1280x1024 logical pixels at this scale, so that a window
    # fits on it as it does at 96.
    math(EXPR screen_width "1280 * ${dpi} / 96")
    math(EXPR screen_height "1024 * ${dpi} / 96")
    set_tests_properties(win32_windows_at_${dpi}dpi window_behaviour_at_${dpi}dpi
      PROPERTIES ENVIRONMENT "ZK_TEST_SCREEN=${screen_width}x${screen_height}")
  endforeach()
endif()
