# Tests of the toolkit core and the program shell.
kv_add_test(profile_test kv_program)
kv_add_test(startup_test kv_program)
kv_add_test(main_window_test kv_program)
kv_add_test(event_loop_test kv_program)
kv_add_test(panel_commands_test kv_program)
kv_add_test(navigation_test kv_program)
kv_add_test(long_call_protocol_test kv_platform_core)
