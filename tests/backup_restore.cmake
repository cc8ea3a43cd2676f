# The restore and the verified copies: their engines and the file services beneath them, on
# real folders.
kv_add_test(backup_verify_hash_test kv_files)
kv_add_test(backup_restore_test kv_backup)
# A restore run to be killed, beside the test that kills it.
add_executable(backup_restore_kill_driver backup_restore_kill_driver.cpp)
target_link_libraries(backup_restore_kill_driver PRIVATE kv_backup)
kv_add_test(backup_restore_kill_test kv_backup)
add_dependencies(backup_restore_kill_test backup_restore_kill_driver)
kv_add_test(backup_verify_test kv_backup)
