# The program as the Linux desktop shows it: texts that fit, toolkit behaviour, installation.
kv_add_test(text_fit_test kv_program Qt6::Test)
kv_add_test(desktop_widgets_test kv_program Qt6::Test)
# The file choosers must be French in an environment that is not.
set_tests_properties(desktop_widgets_test PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;KV_SOURCE_DIR=${CMAKE_SOURCE_DIR};KV_BINARY_DIR=${CMAKE_BINARY_DIR}")
kv_add_test(filelist_cells_test kv_filelist Qt6::Test)
# What stands in front and has the keyboard focus, on an X server of the test's own with a
# window manager, read through the X server.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(desktop_focus_test desktop_focus_test.cpp support/x11_desktop.cpp
               support/x11_desktop.h)
target_link_libraries(desktop_focus_test PRIVATE kv_test_support kv_program Qt6::Test
                      PkgConfig::XCB)
add_test(NAME desktop_focus_test
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/support/with_window_manager.sh
                 $<TARGET_FILE:desktop_focus_test>)
set_tests_properties(desktop_focus_test PROPERTIES ENVIRONMENT "LANG=fr_FR.UTF-8" TIMEOUT 300)
# A tool's window in front of its owner, on the same kind of desktop.
add_executable(desktop_owned_window_test desktop_owned_window_test.cpp support/x11_desktop.cpp
               support/x11_desktop.h)
target_link_libraries(desktop_owned_window_test PRIVATE kv_test_support Qt6::Test PkgConfig::XCB)
add_test(NAME desktop_owned_window_test
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/support/with_window_manager.sh
                 $<TARGET_FILE:desktop_owned_window_test>)
set_tests_properties(desktop_owned_window_test PROPERTIES ENVIRONMENT "LANG=fr_FR.UTF-8"
                     TIMEOUT 300)
# The controls of the tools' windows driven as the user drives them (the same cases on Windows).
kv_add_test(tool_controls_test)
# The same controls in one window, to look at (no test).
add_executable(tool_controls_demo tool_controls_demo.cpp)
target_link_libraries(tool_controls_demo PRIVATE kv_platform_core)
# Installing into a temporary DESTDIR, both validators, the installed files, the Debian package.
set(kv_more_installed "")
if(TARGET korvel-vireo-help)
    list(APPEND kv_more_installed usr/bin/korvel-vireo-help)
endif()
add_test(NAME install_test
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/install_test.sh ${CMAKE_BINARY_DIR}
                 ${KV_APP_ID} ${CMAKE_SOURCE_DIR}/packaging/linux/installed-files.txt
                 ${kv_more_installed})
set_tests_properties(install_test PROPERTIES TIMEOUT 300)
