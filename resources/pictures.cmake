# The generator of the program's pictures. `cmake --build <dir> --target
# pictures` draws them again into resources/; the test checks that the
# committed files are what the generator draws.
add_executable(make_pictures ${CMAKE_SOURCE_DIR}/resources/make_pictures.cpp)
add_custom_target(pictures
  COMMAND make_pictures ${CMAKE_SOURCE_DIR}/resources
  DEPENDS make_pictures
  COMMENT "Drawing the pictures into resources/")
add_test(NAME pictures_are_rebuildable
  COMMAND ${CMAKE_COMMAND}
    -DGENERATOR=$<TARGET_FILE:make_pictures>
    -DSOURCE=${CMAKE_SOURCE_DIR}/resources
    -DOUT=${CMAKE_BINARY_DIR}/pictures-check
    -P ${CMAKE_SOURCE_DIR}/resources/check_pictures.cmake)
