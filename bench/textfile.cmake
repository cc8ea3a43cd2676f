# The profile reader's time on long lines against head, in one run.
add_executable(textfile_bench ${CMAKE_CURRENT_LIST_DIR}/textfile_bench.cpp)
target_link_libraries(textfile_bench PRIVATE kv_files)
