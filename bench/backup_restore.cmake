# The restore's preview and walk, and the verified copies, against find, the plain tree copy,
# cp and sync, in one run.
add_executable(backup_restore_bench
    ${CMAKE_CURRENT_LIST_DIR}/backup_restore_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fileops_timing.cpp)
target_include_directories(backup_restore_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(backup_restore_bench PRIVATE kv_backup)
