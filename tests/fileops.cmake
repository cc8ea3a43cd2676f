# Tests of the file-operation commands through a real main window on real temporary folders.
kv_add_test(fileops_copy_test kv_program)
kv_add_test(fileops_move_test kv_program)
kv_add_test(fileops_remove_test kv_program)
kv_add_test(fileops_rename_test kv_program)
kv_add_test(fileops_progress_test kv_program)
kv_add_test(fileops_names_test kv_program)
kv_add_test(fileops_walk_test kv_program)
<<<<<<< HEAD
kv_add_test(fileops_panel_folder_test kv_program)
=======
kv_add_test(fileops_twins_test kv_program)
>>>>>>> walk-twins
