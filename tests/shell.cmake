# Tests of the desktop shell services; the test runs itself inside a private desktop and bus.
kv_add_test(shell_test kv_shell Qt6::DBus Qt6::Test)
target_sources(shell_test PRIVATE shell_sandbox.cpp shell_sandbox.h shell_fake_file_manager.cpp
               shell_fake_file_manager.h)
