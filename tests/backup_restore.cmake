# The restore and the verified copies: their engines and the file services beneath them, on
# real folders.
kv_add_test(backup_verify_hash_test kv_files)
