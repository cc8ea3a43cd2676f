# Cross-building the Windows program with mingw-w64 (64-bit, POSIX threads, so std::thread
# works), linked statically: the .exe needs no DLL beyond the system's own. Tests run under
# Wine through tools/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(kv_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${kv_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kv_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${kv_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${kv_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Wide-character Windows calls everywhere; nothing of the old ANSI ones.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

get_filename_component(kv_source_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${kv_source_root}/tools/wine-run.sh")
