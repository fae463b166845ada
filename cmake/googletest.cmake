# GoogleTest and GoogleMock built from Debian's sources (the googletest
# package) with the project's compiler, for a build whose target system has
# no GoogleTest of its own, under the names find_package(GTest) gives.
set(ZK_GTEST_SOURCE /usr/src/googletest)
if(NOT EXISTS ${ZK_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are missing: install the Debian package googletest")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${ZK_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(lib gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()
