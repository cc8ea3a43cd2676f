# Tests of the file and folder services on real temporary folders; the Windows build runs the
# same sources (win32/windows.cmake).
kv_add_test(files_copy_test kv_files)
kv_add_test(files_move_test kv_files)
kv_add_test(files_move_batch_test kv_files)
kv_add_test(files_delete_test kv_files)
kv_add_test(files_trash_test kv_files)
kv_add_test(files_folders_test kv_files)
kv_add_test(files_patterns_test kv_files)
kv_add_test(name_pattern_test kv_files)
kv_add_test(text_lines_test kv_files)
kv_add_test(files_interrupted_test kv_files)
kv_add_test(files_mount_test kv_files)
kv_add_test(files_errors_test kv_files)
kv_add_test(wtf8_test kv_files)
# Real FAT and exFAT volumes through their FUSE drivers; the operations run as a program of
# their own under strace, killed at each step.
add_executable(files_operation files_operation.cpp)
target_link_libraries(files_operation PRIVATE kv_files)
kv_add_test(files_volumes_test kv_files)
add_dependencies(files_volumes_test files_operation)
