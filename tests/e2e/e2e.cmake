# The whole program under a real X server, driven with xdotool. Registered
# when the tools are there; the sanitizer build leaves it out.
if(ZK_BUILD_UI AND NOT ZK_SANITIZE)
  find_program(ZK_XVFB Xvfb)
  find_program(ZK_XDOTOOL xdotool)
  find_program(ZK_XWININFO xwininfo)
  find_program(ZK_XDPYINFO xdpyinfo)
  find_program(ZK_IMPORT import)
  find_program(ZK_CONVERT convert)
  find_program(ZK_ICONV iconv)
  if(ZK_XVFB AND ZK_XDOTOOL AND ZK_XWININFO AND ZK_XDPYINFO AND ZK_IMPORT AND ZK_CONVERT AND ZK_ICONV)
    add_test(NAME whole_program
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/whole_program.sh $<TARGET_FILE:zorkubik>)
    set_tests_properties(whole_program PROPERTIES TIMEOUT 180)
  else()
    message(STATUS "Xvfb, xdotool, x11-utils or imagemagick missing: the whole-program test is left out")
  endif()
endif()
