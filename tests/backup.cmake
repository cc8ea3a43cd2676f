# The backup tools' core (compare, versions, search) on real folders; on Linux also a FAT
# volume through FUSE, the fault seam, and the answers of independent tools (os.walk, find).
kv_add_test(backup_pairing_test kv_backup)
foreach(backup_test backup_scan_test backup_compare_test backup_compare_volumes_test
                    backup_marks_test backup_versions_test backup_search_test
                    backup_search_find_test)
    kv_add_test(${backup_test} kv_backup)
    target_sources(${backup_test} PRIVATE backup_fixture.cpp backup_fixture.h)
endforeach()
