# The file list's listing time, stalls and memory against ls -l, QFileSystemModel and the
# machine's own limit (getdents64 and statx on as many threads), and the path through the real
# main window, in one run.
add_executable(filelist_bench ${CMAKE_CURRENT_LIST_DIR}/filelist_bench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/filelist_window.cpp
               ${CMAKE_CURRENT_LIST_DIR}/listing_limit.cpp ${CMAKE_CURRENT_LIST_DIR}/process.cpp)
target_include_directories(filelist_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(filelist_bench PRIVATE kv_program)
# The limit alone, for any folder.
add_executable(listing_limit_bench ${CMAKE_CURRENT_LIST_DIR}/listing_limit_bench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/listing_limit.cpp)
target_include_directories(listing_limit_bench PRIVATE ${CMAKE_SOURCE_DIR})
