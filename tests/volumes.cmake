# The volumes users keep their backups on going bad: FUSE volumes (tests/volumes/) that stall,
# fail partway and vanish, under the file lists, the file operations and the real program.
pkg_check_modules(FUSE3 IMPORTED_TARGET fuse3)
if(NOT FUSE3_FOUND)
    message(WARNING "libfuse3 not found: the tests of failing volumes are not built")
    return()
endif()
find_package(Threads REQUIRED)

add_executable(kv-test-volume volumes/test_volume.cpp)
target_link_libraries(kv-test-volume PRIVATE PkgConfig::FUSE3 Threads::Threads)

add_library(kv_test_volume_harness STATIC volumes/test_volume_harness.cpp volumes/test_volume.h
            volumes/ui_gap.h volumes/volume_scene.h)
target_link_libraries(kv_test_volume_harness PUBLIC kv_test_support Qt6::Core)
target_compile_definitions(kv_test_volume_harness PRIVATE
                           KV_TEST_VOLUME="$<TARGET_FILE:kv-test-volume>")
add_dependencies(kv_test_volume_harness kv-test-volume)

# kv_add_volume_test(<name> <libraries...>): tests/volumes/<name>.cpp. The volumes are mounted
# one test at a time: a stall measured while other suites load the machine says nothing.
function(kv_add_volume_test name)
    add_executable(${name} volumes/${name}.cpp)
    target_link_libraries(${name} PRIVATE kv_test_volume_harness ${ARGN})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=fr_FR.UTF-8;KV_SOURCE_DIR=${CMAKE_SOURCE_DIR};KV_BINARY_DIR=${CMAKE_BINARY_DIR}"
        TIMEOUT 600 RUN_SERIAL TRUE)
endfunction()

kv_add_volume_test(volumes_listing_test kv_program)
kv_add_volume_test(volumes_fileops_test kv_program)
kv_add_volume_test(stuck_call_close_test kv_platform)

# The real program under Xvfb and a window manager, over a volume that stops answering.
add_test(NAME dead_volume_window_test
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/volumes/dead_volume_window_test.sh
                 $<TARGET_FILE:korvel-vireo> $<TARGET_FILE:kv-test-volume>
                 ${CMAKE_BINARY_DIR}/dead-volume)
set_tests_properties(dead_volume_window_test PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE
                     ENVIRONMENT "LANG=fr_FR.UTF-8")
