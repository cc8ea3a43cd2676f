# Tests of the icon and PNG readers and of the pictures the program carries.
kv_add_test(icons_test kv_program)
kv_add_test(png_decoder_test kv_png)
