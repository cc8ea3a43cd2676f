# The help viewer's contents reader on large and hostile sitemaps, beside Qt's HTML reader.
if(TARGET kv_help_viewer)
    add_executable(help_contents_bench ${CMAKE_CURRENT_LIST_DIR}/help_contents_bench.cpp)
    target_link_libraries(help_contents_bench PRIVATE kv_help_viewer)
endif()
