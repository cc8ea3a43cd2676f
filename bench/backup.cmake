# The backup tools' compare, search and versions against os.walk, find and os.listdir, in one
# run, their results checked against the independent walk and search of the tests.
add_executable(backup_tools_bench
    ${CMAKE_CURRENT_LIST_DIR}/backup_tools_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backup_trees.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fileops_timing.cpp
    ${CMAKE_SOURCE_DIR}/tests/backup_fixture.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/temp_tree.cpp)
target_include_directories(backup_tools_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(backup_tools_bench PRIVATE KV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(backup_tools_bench PRIVATE kv_backup)
