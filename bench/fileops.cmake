# File services and the program's walks over a selection against cp, rm, mv and gio trash, in
# one run.
add_executable(fileops_bench
    ${CMAKE_CURRENT_LIST_DIR}/fileops_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fileops_timing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fileops_walks.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/scripted_dialogs.cpp)
target_include_directories(fileops_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(fileops_bench PRIVATE kv_program)
