# The second process of the Windows file tests, built beside them.
add_executable(zk_file_helper ${CMAKE_SOURCE_DIR}/tests/platform/win32/helper/file_helper.cpp)
target_link_libraries(zk_file_helper PRIVATE zk_win32)
target_link_options(zk_file_helper PRIVATE -municode)
add_dependencies(test_win32_files zk_file_helper)
add_dependencies(test_text_files zk_file_helper)
add_dependencies(test_settings_file zk_file_helper)
