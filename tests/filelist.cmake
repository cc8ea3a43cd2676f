# Tests of the explorer-style file list on real temporary folders.
kv_add_test(filelist_test kv_filelist Qt6::Test)
kv_add_test(filelist_watch_test kv_filelist Qt6::Test)
kv_add_test(filelist_order_test kv_filelist)
# The list's core, without a window.
kv_add_test(filelist_core_test kv_filelist)
