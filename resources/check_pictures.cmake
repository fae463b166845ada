# Draws the pictures into OUT and compares them with those in SOURCE.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GENERATOR} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${rc}")
endif()
foreach(name splash help photo7 photo1 photo6)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${SOURCE}/${name}.bmp ${OUT}/${name}.bmp RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "${name}.bmp differs from what the generator draws")
  endif()
endforeach()
