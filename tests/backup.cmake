# The backup tools' core (compare, versions, search) on real folders.
kv_add_test(backup_pairing_test kv_backup)
