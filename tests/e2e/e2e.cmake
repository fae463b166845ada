# The whole program under a real X server, driven with xdotool: the Linux
# program, or in the Windows build zorkubik.exe under Wine (the same test,
# with Wine as the launcher, in a prefix of its own). Registered when the
# tools are there; the sanitizer build leaves it out.
if((ZK_BUILD_UI OR WIN32) AND TARGET zorkubik AND NOT ZK_SANITIZE)
  # The command line, without a display; under Wine in a prefix of its own,
  # so that it runs beside the tests that take a display.
  set(ZK_COMMAND_LINE_LAUNCHER "")
  if(WIN32)
    set(ZK_COMMAND_LINE_LAUNCHER ${CMAKE_SOURCE_DIR}/tests/e2e/wine.sh ${CMAKE_BINARY_DIR}/wineprefix-command-line)
  endif()
  add_test(NAME command_line
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/command_line.sh $<TARGET_FILE:zorkubik> ${ZK_COMMAND_LINE_LAUNCHER})
  set_tests_properties(command_line PROPERTIES TIMEOUT 300 ENVIRONMENT ZK_EXPECTED_VERSION=${PROJECT_VERSION})
  # The console companion zorkubik.com through cmd.exe, with a stand-in for
  # the game that it hands a game's command line on to.
  find_program(ZK_SCRIPT script)
  if(WIN32 AND TARGET zorkubik_console AND ZK_SCRIPT)
    add_executable(zk_stand_in_game WIN32 ${CMAKE_SOURCE_DIR}/tests/e2e/helper/stand_in_game.cpp)
    target_link_options(zk_stand_in_game PRIVATE -municode)
    add_test(NAME console_companion
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/console_companion.sh $<TARGET_FILE:zorkubik_console>
              $<TARGET_FILE:zk_stand_in_game> ${CMAKE_SOURCE_DIR}/tests/e2e/wine.sh
              ${CMAKE_BINARY_DIR}/wineprefix-companion)
    set_tests_properties(console_companion PROPERTIES TIMEOUT 300)
  elseif(WIN32)
    message(STATUS "script missing (util-linux): the console companion's test is left out")
  endif()
  find_program(ZK_XVFB Xvfb)
  find_program(ZK_XDOTOOL xdotool)
  find_program(ZK_ICONV iconv)
  # The Windows installer: installed, played from its Start menu entry and
  # uninstalled under Wine, in a prefix of its own made anew each run.
  if(WIN32 AND ZK_SETUP AND ZK_XVFB AND ZK_XDOTOOL AND ZK_ICONV)
    add_test(NAME installer
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/installer.sh ${ZK_SETUP} ${CMAKE_BINARY_DIR}/wineprefix-installer)
    set_tests_properties(installer PROPERTIES TIMEOUT 300 ENVIRONMENT ZK_EXPECTED_VERSION=${PROJECT_VERSION})
  elseif(WIN32)
    message(STATUS "makensis, Xvfb, xdotool or iconv missing: the installer's test is left out")
  endif()
  find_program(ZK_XWININFO xwininfo)
  find_program(ZK_XDPYINFO xdpyinfo)
  find_program(ZK_IMPORT import)
  find_program(ZK_CONVERT convert)
  find_program(ZK_ICONV iconv)
  find_program(ZK_OPENBOX openbox)
  set(ZK_E2E_LAUNCHER "")
  if(WIN32)
    set(ZK_E2E_LAUNCHER ${CMAKE_SOURCE_DIR}/tests/e2e/wine.sh ${CMAKE_BINARY_DIR}/wineprefix-windows)
  endif()
  if(ZK_XVFB AND ZK_XDOTOOL AND ZK_XWININFO AND ZK_XDPYINFO AND ZK_IMPORT AND ZK_CONVERT AND ZK_ICONV)
    set(ZK_E2E_MODES play bad-settings)
    if(ZK_OPENBOX)
      list(APPEND ZK_E2E_MODES window-manager)
    else()
      message(STATUS "openbox missing: the whole-program test under a window manager is left out")
    endif()
    foreach(mode ${ZK_E2E_MODES})
      add_test(NAME whole_program_${mode}
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/whole_program.sh $<TARGET_FILE:zorkubik> ${mode}
                ${ZK_E2E_LAUNCHER})
      set_tests_properties(whole_program_${mode} PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)
    endforeach()
    # A history held through a whole sitting: its lines wait and go in first
    # at the next one.
    if(WIN32)
      set(ZK_HELD_LAUNCHER ${CMAKE_SOURCE_DIR}/tests/e2e/wine.sh ${CMAKE_BINARY_DIR}/wineprefix-held)
    else()
      set(ZK_HELD_LAUNCHER "")
    endif()
    add_test(NAME held_history
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/held_history.sh $<TARGET_FILE:zorkubik> ${ZK_HELD_LAUNCHER})
    set_tests_properties(held_history PROPERTIES TIMEOUT 240)
    # The training played from outside under openbox: the red cube found on
    # the screen, the tolerance followed in the settings file and the history.
    if(ZK_OPENBOX)
      set(ZK_TRAINING_LAUNCHER "")
      if(WIN32)
        set(ZK_TRAINING_LAUNCHER ${CMAKE_SOURCE_DIR}/tests/e2e/wine.sh ${CMAKE_BINARY_DIR}/wineprefix-training)
      endif()
      add_test(NAME training
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/training.sh $<TARGET_FILE:zorkubik> ${ZK_TRAINING_LAUNCHER})
      set_tests_properties(training PROPERTIES TIMEOUT 240)
    else()
      message(STATUS "openbox missing: the training's whole-program test is left out")
    endif()
  else()
    message(STATUS "Xvfb, xdotool, x11-utils or imagemagick missing: the whole-program test is left out")
  endif()
endif()
