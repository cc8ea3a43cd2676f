# The file list's listing time and memory against ls -l and QFileSystemModel, in one run.
add_executable(filelist_bench ${CMAKE_CURRENT_LIST_DIR}/filelist_bench.cpp)
target_link_libraries(filelist_bench PRIVATE kv_filelist)
