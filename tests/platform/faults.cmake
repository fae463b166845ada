# Fault tests of the file routines: a full file system, a file size limit,
# and failing system calls through libfiu (not with the sanitizers, which do
# not work together with its preload).
set(ZK_FAULTS_DIR ${CMAKE_SOURCE_DIR}/tests/platform/faults)

add_executable(test_small_disk ${ZK_FAULTS_DIR}/small_disk.cpp)
target_link_libraries(test_small_disk PRIVATE zk_posix GTest::gtest GTest::gtest_main)
add_test(NAME SmallDisk.FullFileSystem
         COMMAND ${ZK_FAULTS_DIR}/run_small_disk.sh $<TARGET_FILE:test_small_disk>)
add_test(NAME SmallDisk.FileSizeLimit
         COMMAND sh -c "trap '' XFSZ; ulimit -f 16; ZK_SMALL_DIR=/tmp exec \"$0\" --gtest_filter=SmallDisk.AFailedWrite*"
                 $<TARGET_FILE:test_small_disk>)
set_tests_properties(SmallDisk.FullFileSystem SmallDisk.FileSizeLimit PROPERTIES
                     SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")

find_library(ZK_FIU_LIB fiu)
set(ZK_FIU_PRELOAD /usr/lib/fiu/fiu_posix_preload.so)
if(NOT ZK_SANITIZE AND ZK_FIU_LIB AND EXISTS ${ZK_FIU_PRELOAD})
  add_executable(test_file_faults ${ZK_FAULTS_DIR}/file_faults.cpp)
  target_link_libraries(test_file_faults PRIVATE zk_posix ${ZK_FIU_LIB}
                        GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_file_faults PRIVATE FIU_ENABLE=1)
  gtest_discover_tests(test_file_faults DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "LD_PRELOAD=${ZK_FIU_PRELOAD}")
endif()
