# The program as the Linux desktop shows it: texts that fit, toolkit behaviour, installation.
kv_add_test(text_fit_test kv_program)
