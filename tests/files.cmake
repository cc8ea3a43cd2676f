# Tests of the file and folder services on real temporary folders.
kv_add_test(files_copy_test kv_files)
kv_add_test(files_move_test kv_files)
kv_add_test(files_delete_test kv_files)
kv_add_test(files_trash_test kv_files)
kv_add_test(files_folders_test kv_files)
kv_add_test(name_pattern_test kv_files)
kv_add_test(text_lines_test kv_files)
kv_add_test(wtf8_test kv_files)
