# The program's own tests (start-up, main window, commands, file operations, About) as Windows
# programs over the Win32 toolkit layer, the same sources as on Linux: the toolkit probe and
# the test main are the Windows ones. Each needs a display (the runner gives one).
add_library(kv_test_support STATIC
    support/test_main.cpp support/scripted_dialogs.cpp support/scripted_dialogs.h
    support/toolkit_probe.h support/toolkit_probe_win32.cpp
    support/toolkit_probe_win32_reader.cpp support/log_capture.h support/log_capture_win32.cpp
    win32/support/screen_user.cpp win32/support/screen_user.h)
target_link_libraries(kv_test_support PUBLIC kv_test_tree kv_platform_core GTest::gtest
                      PRIVATE oleacc)
# The tests find the build's files (the help file, the pictures' sources) through these, as
# Windows paths of the build machine's folders.
target_compile_definitions(kv_test_support PRIVATE KV_TEST_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}"
                           KV_TEST_BINARY_DIR="Z:${CMAKE_BINARY_DIR}")

# kv_add_program_test(<name> <libraries...>): tests/<name>.cpp becomes test executable <name>.
function(kv_add_program_test name)
    add_executable(${name} ${name}.cpp)
    target_link_libraries(${name} PRIVATE kv_test_support ${ARGN})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# Not fileops_names_test: its names that are not UTF-8 cannot exist on Windows, and the like
# there (an unpaired surrogate) Wine cannot keep in a name.
set(kv_program_tests profile_test startup_test main_window_test event_loop_test
    panel_commands_test navigation_test keyboard_test accessibility_test icons_test about_test
    fileops_copy_test fileops_move_test fileops_remove_test fileops_rename_test
    fileops_progress_test fileops_walk_test fileops_panel_folder_test fileops_twins_test
    fileops_restore_test fileops_copy_verify_test)
foreach(program_test ${kv_program_tests})
    kv_add_program_test(${program_test} kv_program)
endforeach()
target_sources(icons_test PRIVATE support/png_file.h support/png_file_wic.cpp)
# The backup tools' commands; they type into their windows and bring them forward: alone.
foreach(tools_test versions_command_test search_command_test compare_command_test)
    kv_add_program_test(${tools_test} kv_program)
    target_sources(${tools_test} PRIVATE backup_fixture.cpp)
    set_tests_properties(${tools_test} PROPERTIES RUN_SERIAL TRUE)
endforeach()
target_link_libraries(icons_test PRIVATE windowscodecs ole32)

# The real dialogs of each file operation, in front of its busy window with the keyboard: it
# takes the screen's foreground, so alone.
add_executable(fileops_front_win32_test win32/fileops_front_win32_test.cpp)
target_link_libraries(fileops_front_win32_test PRIVATE kv_test_support kv_program)
add_test(NAME fileops_front_win32_test COMMAND fileops_front_win32_test)
set_tests_properties(fileops_front_win32_test PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
# The controls of the tools' windows, driven with the system's own pointer and keys: alone.
kv_add_program_test(tool_controls_test)
set_tests_properties(tool_controls_test PROPERTIES RUN_SERIAL TRUE)
# The same controls in one window, to look at (no test).
add_executable(tool_controls_demo tool_controls_demo.cpp)
target_link_libraries(tool_controls_demo PRIVATE kv_platform_core)
target_link_options(tool_controls_demo PRIVATE -mwindows)
