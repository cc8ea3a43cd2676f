# The backup tools' core (compare, versions, search) on real folders.
kv_add_test(backup_pairing_test kv_backup)
kv_add_test(backup_compare_test kv_backup)
target_sources(backup_compare_test PRIVATE backup_fixture.cpp backup_fixture.h)
kv_add_test(backup_compare_volumes_test kv_backup)
target_sources(backup_compare_volumes_test PRIVATE backup_fixture.cpp backup_fixture.h)
kv_add_test(backup_marks_test kv_backup)
target_sources(backup_marks_test PRIVATE backup_fixture.cpp backup_fixture.h)
