# The backup tools through the real main window: the window's stalls during a compare and a
# search's reading, and each keystroke's answer.
add_executable(backup_tools_window_bench
    ${CMAKE_CURRENT_LIST_DIR}/backup_tools_window_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backup_trees.cpp)
target_include_directories(backup_tools_window_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                           ${CMAKE_SOURCE_DIR})
target_link_libraries(backup_tools_window_bench PRIVATE kv_program)
