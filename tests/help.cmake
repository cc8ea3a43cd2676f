# Tests of the program's own help viewer: its window and readers in the test's own process, and
# its start as a program of its own from the explorer, on the help file the build compiles.
if(NOT TARGET kv_help_viewer)
    return()
endif()
kv_add_test(help_viewer_test kv_help_viewer Qt6::Test)
# The build settings the help file's pages were compiled with.
target_include_directories(help_viewer_test PRIVATE ${CMAKE_BINARY_DIR}/generated)
kv_add_test(help_contents_test kv_help_viewer Qt6::Test)
kv_add_test(help_launch_test kv_shell Qt6::Test)
foreach(help_test help_viewer_test help_launch_test navigation_test)
    add_dependencies(${help_test} help_file)
endforeach()
