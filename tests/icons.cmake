# Tests of the icon and PNG readers and of the pictures the program carries.
kv_add_test(icons_test kv_program)
target_sources(icons_test PRIVATE support/png_file.h support/png_file_libpng.cpp)
kv_add_test(png_decoder_test kv_png)
