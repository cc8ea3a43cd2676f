# Tests of the program's own help viewer on the committed compiled help file.
kv_add_test(help_viewer_test kv_shell Qt6::Test)
