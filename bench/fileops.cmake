# File services against cp, rm and mv on the same data, in one run.
add_executable(fileops_bench ${CMAKE_CURRENT_LIST_DIR}/fileops_bench.cpp)
target_link_libraries(fileops_bench PRIVATE kv_files)
