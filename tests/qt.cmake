# Tests of the Qt side's own conversions between the program's bytes and Qt's text.
kv_add_test(qt_text_test kv_platform_core Qt6::Test)
# The real dialogs, driven as a user drives them.
kv_add_test(dialogs_test kv_platform_core Qt6::Test)
# The log lines and their categories.
kv_add_test(log_test kv_log Qt6::Core)
