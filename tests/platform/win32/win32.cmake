# The second process of the Windows file tests, built beside them.
add_executable(zk_file_helper ${CMAKE_SOURCE_DIR}/tests/platform/win32/helper/file_helper.cpp)
target_link_libraries(zk_file_helper PRIVATE zk_win32)
target_link_options(zk_file_helper PRIVATE -municode)
add_dependencies(test_win32_files zk_file_helper)
add_dependencies(test_text_files zk_file_helper)
add_dependencies(test_settings_file zk_file_helper)

# A full disk: the POSIX suite of it, on a file system of 16 KB under Wine.
add_executable(test_small_disk ${CMAKE_SOURCE_DIR}/tests/platform/faults/small_disk.cpp)
target_link_libraries(test_small_disk PRIVATE zk_win32 GTest::gtest GTest::gtest_main)
if(ZK_WINE64)
  add_test(NAME SmallDisk.FullFileSystem
           COMMAND ${CMAKE_SOURCE_DIR}/tests/platform/win32/run_small_disk.sh ${ZK_WINE64}
                   $<TARGET_FILE:test_small_disk> ${CMAKE_BINARY_DIR}/wineprefix)
  set_tests_properties(SmallDisk.FullFileSystem PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endif()

# A Unix symbolic link where a file should be, planted from outside Wine.
if(ZK_WINE64)
  add_test(NAME Win32Files.UnixLinkPlantedOutside
           COMMAND ${CMAKE_SOURCE_DIR}/tests/platform/win32/run_unix_link.sh ${ZK_WINE64}
                   $<TARGET_FILE:test_win32_files> ${CMAKE_BINARY_DIR}/wineprefix)
endif()
