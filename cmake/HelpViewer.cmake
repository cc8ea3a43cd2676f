# The help viewer for desktops without the Windows one: a program of its own, built and
# installed beside the explorer, so that no fault in reading a damaged help file reaches the
# explorer. Only the viewer links the help file library.
add_library(kv_help_protocol STATIC
    src/platform/help/viewer/viewer_arguments.cpp src/platform/help/viewer/viewer_arguments.h
    src/platform/help/viewer/viewer_protocol.h)
target_include_directories(kv_help_protocol PUBLIC src)
target_link_libraries(kv_help_protocol PUBLIC Qt6::Core)

file(GLOB kv_help_viewer_src CONFIGURE_DEPENDS src/platform/help/viewer/*.cpp src/platform/help/viewer/*.h)
list(FILTER kv_help_viewer_src EXCLUDE REGEX "/(viewer_main|viewer_arguments)\\.cpp$")
add_library(kv_help_viewer STATIC ${kv_help_viewer_src})
target_link_libraries(kv_help_viewer PUBLIC kv_help_protocol Qt6::Widgets PRIVATE ${CHM_LIBRARY})
target_include_directories(kv_help_viewer PRIVATE ${CHM_INCLUDE_DIR})

add_executable(korvel-vireo-help src/platform/help/viewer/viewer_main.cpp)
target_link_libraries(korvel-vireo-help PRIVATE kv_help_viewer)
# Installed beside the explorer by packaging/Install.cmake.
