# The real program under Xvfb, driven from outside.
add_test(NAME smoke_test
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/smoke/smoke_test.sh $<TARGET_FILE:korvel-vireo>
                 ${CMAKE_BINARY_DIR}/smoke-main-window.png)
set_tests_properties(smoke_test PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE ENVIRONMENT "LANG=fr_FR.UTF-8")
