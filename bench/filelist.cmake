# The file list's listing time, stalls and memory against ls -l and QFileSystemModel, and the
# path through the real main window, in one run.
add_executable(filelist_bench ${CMAKE_CURRENT_LIST_DIR}/filelist_bench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/filelist_window.cpp)
target_include_directories(filelist_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(filelist_bench PRIVATE kv_program)
