# The program's walks over many selected files through the real main window, a fresh process
# per run, beside the system's tools: cp, mv, rm and gio trash on Linux (bench/walk_bench.sh
# runs it on a display with an accessibility bus and a reader), cmd, xcopy and the
# shell under Wine (bench/walk_bench_wine.sh).
if(WIN32)
    add_executable(walk_bench ${CMAKE_CURRENT_LIST_DIR}/walk_bench.cpp
                   ${CMAKE_CURRENT_LIST_DIR}/walk_child.cpp ${CMAKE_CURRENT_LIST_DIR}/process.cpp
                   ${CMAKE_SOURCE_DIR}/tests/support/scripted_dialogs.cpp
                   ${CMAKE_SOURCE_DIR}/tests/support/toolkit_probe_win32.cpp
                   ${CMAKE_SOURCE_DIR}/tests/support/toolkit_probe_win32_reader.cpp)
    target_compile_options(walk_bench PRIVATE -include
                           ${CMAKE_SOURCE_DIR}/tests/support/windows_names.h)
    target_link_libraries(walk_bench PRIVATE kv_program oleacc shell32)
else()
    find_package(Qt6 REQUIRED COMPONENTS Test)
    add_executable(walk_bench ${CMAKE_CURRENT_LIST_DIR}/walk_bench.cpp
                   ${CMAKE_CURRENT_LIST_DIR}/walk_child.cpp ${CMAKE_CURRENT_LIST_DIR}/process.cpp
                   ${CMAKE_CURRENT_LIST_DIR}/walk_dialogs_qt.cpp
                   ${CMAKE_SOURCE_DIR}/tests/support/scripted_dialogs.cpp
                   ${CMAKE_SOURCE_DIR}/tests/support/toolkit_probe_qt.cpp)
    target_link_libraries(walk_bench PRIVATE kv_program Qt6::Test)
endif()
target_include_directories(walk_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
