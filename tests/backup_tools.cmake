# The backup tools' commands (compare the panels, a file's versions, search the backup) through
# the real main window on real folders.
foreach(tools_test versions_command_test search_command_test compare_command_test)
    kv_add_test(${tools_test} kv_program)
    target_sources(${tools_test} PRIVATE backup_fixture.cpp backup_fixture.h backup_tools_scene.h)
endforeach()
