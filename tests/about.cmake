# Tests of the About window and its nested loop.
kv_add_test(about_test kv_program)
