# The Windows tests: the file, folder, shell and picture services under Wine, each its own
# executable, run through the emulator the toolchain names (tools/wine-run.sh).
# The temporary folder trees and their snapshots, the same as on Linux, for every Windows test.
# The tests name things as the program does (a tree's CreateFile), so windows.h's macros of
# those names are taken back before anything else is seen.
add_library(kv_test_tree STATIC support/temp_tree.cpp support/temp_tree.h
    support/tree_snapshot.cpp support/tree_snapshot.h win32/support/win_tree.cpp
    win32/support/win_tree.h support/windows_names.h)
target_include_directories(kv_test_tree PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_options(kv_test_tree PUBLIC -include
                       ${CMAKE_CURRENT_SOURCE_DIR}/support/windows_names.h)
target_link_libraries(kv_test_tree PUBLIC kv_files)
add_library(kv_win_test_support INTERFACE)
target_link_libraries(kv_win_test_support INTERFACE kv_test_tree GTest::gtest GTest::gtest_main)

# kv_add_win_test(<source> <libraries...>): tests/<source>.cpp becomes test executable <name>.
function(kv_add_win_test source)
    get_filename_component(name ${source} NAME)
    add_executable(${name} ${source}.cpp)
    target_link_libraries(${name} PRIVATE kv_win_test_support ${ARGN})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

kv_add_win_test(wtf8_test)
kv_add_win_test(png_decoder_test kv_png)
kv_add_win_test(name_pattern_test)
kv_add_win_test(long_call_protocol_test kv_platform_core)
# The file services' tests, the same sources as on Linux, with the rows only Windows can show.
foreach(service_test files_copy_test files_delete_test files_move_test files_errors_test
                     files_folders_test files_patterns_test text_lines_test)
    kv_add_win_test(${service_test})
endforeach()
kv_add_win_test(win32/filelist_services_win32_test kv_filelist)
kv_add_win_test(win32/filelist_rules_win32_test kv_filelist)
kv_add_win_test(filelist_core_test kv_filelist)
kv_add_win_test(win32/shell_win32_test kv_shell)
kv_add_win_test(files_trash_test)
# A folder holding a mounted volume, mounted as root around the recycle test.
set(kv_recycle_mount ${CMAKE_BINARY_DIR}/recycle-mount)
add_test(NAME recycle_mount_setup COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/win32/recycle_mount.sh mount ${kv_recycle_mount})
add_test(NAME recycle_mount_cleanup COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/win32/recycle_mount.sh unmount ${kv_recycle_mount})
set_tests_properties(recycle_mount_setup PROPERTIES FIXTURES_SETUP recycle_mount)
set_tests_properties(recycle_mount_cleanup PROPERTIES FIXTURES_CLEANUP recycle_mount)
set_tests_properties(files_trash_test PROPERTIES FIXTURES_REQUIRED recycle_mount)
target_compile_definitions(files_trash_test PRIVATE KV_RECYCLE_MOUNT="Z:${kv_recycle_mount}")
kv_add_win_test(backup_verify_hash_test)
kv_add_win_test(win32/backup_restore_win32_test kv_backup)
# The help file the build compiles, reached under Wine through its Z: drive.
target_compile_definitions(shell_win32_test PRIVATE KV_HELP_FILE="Z:${KV_HELP_FILE}")
add_dependencies(shell_win32_test help_file)

kv_add_win_test(win32/log_win32_test kv_log)

# The Win32 toolkit layer's own tests: its windows and controls read back through the system's
# calls, on the display the runner gives them (each skips without one).
add_library(kv_win_toolkit_test_support STATIC win32/support/toolkit_main.cpp
    win32/support/win_toolkit.cpp win32/support/win_toolkit.h)
target_include_directories(kv_win_toolkit_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(kv_win_toolkit_test_support PUBLIC kv_platform_core GTest::gtest)

# kv_add_win_toolkit_test(<name>): tests/win32/<name>.cpp becomes test executable <name>.
function(kv_add_win_toolkit_test name)
    add_executable(${name} win32/${name}.cpp)
    target_link_libraries(${name} PRIVATE kv_win_toolkit_test_support ${ARGN})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

kv_add_win_toolkit_test(toolkit_windows_win32_test)
kv_add_win_toolkit_test(toolkit_controls_win32_test)
kv_add_win_toolkit_test(toolkit_bars_win32_test)
kv_add_win_toolkit_test(toolkit_keys_win32_test)
kv_add_win_toolkit_test(toolkit_tools_win32_test)
# They press keys and move the pointer on the display all tests share: alone, so that no other
# test's window takes the keys or lies under the pointer.
set_tests_properties(toolkit_bars_win32_test toolkit_keys_win32_test PROPERTIES RUN_SERIAL TRUE)

# The file list on real folders, read back through the list view's own messages.
kv_add_win_toolkit_test(filelist_win32_test kv_filelist kv_win_test_support)
kv_add_win_toolkit_test(filelist_input_win32_test kv_filelist kv_win_test_support)
kv_add_win_toolkit_test(filelist_watch_win32_test kv_filelist kv_win_test_support)
kv_add_win_toolkit_test(filelist_drop_win32_test kv_filelist kv_win_test_support)
# They move the pointer and press keys on the display all tests share: alone, so that no other
# test's window is under the pointer or takes the keys.
set_tests_properties(filelist_input_win32_test filelist_drop_win32_test PROPERTIES RUN_SERIAL TRUE)
# A folder of 100,000 entries, made beside the test by the Linux side (Wine makes each file in
# a large folder only after comparing its name with every other one).
kv_add_win_toolkit_test(filelist_big_win32_test kv_filelist kv_win_test_support)
set(kv_big_folder "${CMAKE_BINARY_DIR}/filelist-big-folder")
add_test(NAME filelist_big_folder_made COMMAND sh -c
    "rm -rf \"$0\" && mkdir -p \"$0\" && cd \"$0\" && seq 0 99999 | sed 's/.*/fichier &.txt/' | tr '\\n' '\\0' | xargs -0 touch"
    "${kv_big_folder}")
add_test(NAME filelist_big_folder_removed COMMAND rm -rf "${kv_big_folder}")
set_tests_properties(filelist_big_folder_made PROPERTIES FIXTURES_SETUP kv_big_folder)
set_tests_properties(filelist_big_folder_removed PROPERTIES FIXTURES_CLEANUP kv_big_folder)
set_tests_properties(filelist_big_win32_test PROPERTIES FIXTURES_REQUIRED kv_big_folder)

# The real dialogs, driven from a helper thread as a user drives them (on a display).
kv_add_win_test(win32/dialogs_win32_test kv_platform_core)
target_sources(dialogs_win32_test PRIVATE win32/support/screen_user.cpp win32/support/screen_user.h)

include(win32/program_tests.cmake)

# Keys go to the window in front and dialogs come up over the active one: the tests that press
# keys or open real dialogs run alone, so that no other test's window is brought forward
# meanwhile.
set_tests_properties(dialogs_win32_test keyboard_test about_test PROPERTIES RUN_SERIAL TRUE)

# The real .exe under Wine, driven from outside on the run's display and window manager; alone,
# since it reads the screen.
if(TARGET korvel-vireo)
    add_test(NAME smoke_win32_test
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/smoke/smoke_win32_test.sh
                     ${CMAKE_SOURCE_DIR}/tools/wine-run.sh $<TARGET_FILE:korvel-vireo>
                     ${CMAKE_BINARY_DIR}/smoke-main-window.png)
    set_tests_properties(smoke_win32_test PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE
                         SKIP_RETURN_CODE 77)
endif()

# The backup tools' core on real folders, the same sources as on Linux.
kv_add_win_test(backup_pairing_test kv_backup)
foreach(backup_test backup_scan_test backup_compare_test backup_marks_test backup_versions_test
                    backup_search_test)
    kv_add_win_test(${backup_test} kv_backup)
    target_sources(${backup_test} PRIVATE backup_fixture.cpp)
endforeach()

# The Windows packages (tools/package-windows.sh): read on Linux, and the installer under Wine,
# installed, started from its shortcut, upgraded and removed in the run's prefix; alone, since
# it changes the prefix and reads the screen.
if(TARGET korvel-vireo)
    add_test(NAME windows_packages_test
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/install/packages_test.sh
                     ${CMAKE_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR})
    add_test(NAME install_win32_test
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/install/install_win32_test.sh
                     ${CMAKE_SOURCE_DIR}/tools/wine-run.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(windows_packages_test install_win32_test PROPERTIES TIMEOUT 600)
    set_tests_properties(install_win32_test PROPERTIES RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
endif()
