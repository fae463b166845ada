# Import libraries that load their DLL on the first call of one of its
# functions, not when the program starts: each DLL that Wine or Windows loads
# at start-up holds up the first frame, and these are needed only later (the
# shell for a data folder, a quoted command line or the file manager, the
# common dialogs for saving a table, the multimedia timer where the system
# has no precise one). cmake/delay-load/NAME.def lists the functions used;
# zk_delay_load(NAME) makes the target zk_delay_NAME to link instead of NAME.
set(ZK_DELAY_LOAD_DIR ${CMAKE_BINARY_DIR}/delay-load)
file(MAKE_DIRECTORY ${ZK_DELAY_LOAD_DIR})
find_program(ZK_DLLTOOL NAMES ${ZK_MINGW}-dlltool dlltool REQUIRED)

function(zk_delay_load name)
  set(def ${CMAKE_SOURCE_DIR}/cmake/delay-load/${name}.def)
  set(lib ${ZK_DELAY_LOAD_DIR}/lib${name}-delay.a)
  add_custom_command(OUTPUT ${lib}
    COMMAND ${ZK_DLLTOOL} --input-def ${def} --output-delaylib ${lib}
    DEPENDS ${def}
    COMMENT "Delay-loaded import library of ${name}")
  add_custom_target(zk_delay_${name}_lib DEPENDS ${lib})
  add_library(zk_delay_${name} INTERFACE)
  add_dependencies(zk_delay_${name} zk_delay_${name}_lib)
  # The helper that loads the DLL and finds the function on the first call.
  target_link_libraries(zk_delay_${name} INTERFACE ${lib} delayimp)
endfunction()

foreach(name comctl32 shell32 comdlg32 winmm)
  zk_delay_load(${name})
endforeach()
