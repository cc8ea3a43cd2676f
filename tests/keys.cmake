# The keyboard and what screen readers find: the main window's keys through real key presses,
# the file lists' own keys, and the windows' accessible trees.
kv_add_test(keyboard_test kv_program)
kv_add_test(accessibility_test kv_program)
kv_add_test(filelist_keys_test kv_filelist Qt6::Test)
