# Checks that the source folders are strict floors: no file includes a header of a folder above
# its own. Run as `cmake -DKV_SOURCE_DIR=<repository> -P CheckLayers.cmake`; fails listing every
# include that climbs.
#
# Floors from the top down. The program's folders sit on the toolkit layer, whose parts sit on
# its own headers (src/platform/*.h). Parts joined by "|" share a floor without seeing each
# other: the Qt and the Win32 toolkit layers are siblings, each built for its own system only.
cmake_policy(SET CMP0057 NEW)

set(kv_floors
    main
    commands
    fileops
    about
    ui
    backup
    app
    platform/filelist
    platform/filelist/core
    platform/shell
    platform/help
    "platform/qt|platform/win32"
    platform/log
    platform/dialogs
    platform/png
    platform/files
    platform)

# Floors that must stay toolkit-free: standard C++ only, no Qt or Windows header, whatever
# their floor allows (the file list's core, which both toolkits' lists show).
set(kv_standard_only platform/filelist/core)
# The C library's headers these may still name, where the standard has no such thing.
set(kv_standard_c_headers malloc.h)

# The floor of a path below src/ (its index in kv_floors) and its part: its first folder, or
# for the toolkit layer its part (the list's core is a part of its own).
function(kv_floor_of relative out part_out)
    string(REGEX MATCH "^[^/]+" top "${relative}")
    set(part "${top}")
    if(top STREQUAL "platform")
        string(REGEX MATCH "^platform/[^/]+/" sub "${relative}")
        if(sub)
            string(REGEX REPLACE "/$" "" part "${sub}")
        endif()
        if(relative MATCHES "^platform/filelist/core/")
            set(part platform/filelist/core)
        endif()
    endif()
    set(index -1)
    set(position 0)
    foreach(floor ${kv_floors})
        string(REPLACE "|" ";" siblings "${floor}")
        list(FIND siblings "${part}" found)
        if(NOT found EQUAL -1)
            set(index ${position})
        endif()
        math(EXPR position "${position} + 1")
    endforeach()
    set(${out} ${index} PARENT_SCOPE)
    set(${part_out} "${part}" PARENT_SCOPE)
endfunction()

if(NOT KV_SOURCE_DIR)
    message(FATAL_ERROR "KV_SOURCE_DIR is not set")
endif()
file(GLOB_RECURSE sources RELATIVE "${KV_SOURCE_DIR}/src" "${KV_SOURCE_DIR}/src/*.h"
     "${KV_SOURCE_DIR}/src/*.cpp" "${KV_SOURCE_DIR}/src/*.h.in")
set(climbs "")
foreach(source ${sources})
    kv_floor_of("${source}" own ownPart)
    if(own EQUAL -1)
        string(APPEND climbs "\n  ${source}: its folder has no floor")
        continue()
    endif()
    if(ownPart IN_LIST kv_standard_only)
        file(STRINGS "${KV_SOURCE_DIR}/src/${source}" system REGEX "^[ \t]*#[ \t]*include[ \t]*<")
        foreach(line ${system})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" header "${line}")
            # Qt's headers begin with Q; the system's and the C library's end in .h.
            if(header MATCHES "^Q" OR (header MATCHES "\\.h$" AND
                                        NOT header IN_LIST kv_standard_c_headers))
                string(APPEND climbs "\n  ${source} (${ownPart}) includes <${header}>, no standard C++")
            endif()
        endforeach()
    endif()
    file(STRINGS "${KV_SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        # Headers generated from a .in file count as theirs; others beside the file are its own.
        if(NOT EXISTS "${KV_SOURCE_DIR}/src/${header}" AND
           NOT EXISTS "${KV_SOURCE_DIR}/src/${header}.in")
            continue()
        endif()
        kv_floor_of("${header}" included includedPart)
        if(included LESS own)
            string(APPEND climbs "\n  ${source} (${ownPart}) includes ${header} (${includedPart})")
        elseif(included EQUAL own AND NOT includedPart STREQUAL ownPart)
            string(APPEND climbs
                   "\n  ${source} (${ownPart}) includes ${header} (${includedPart}, a sibling)")
        endif()
    endforeach()
endforeach()
if(climbs)
    message(FATAL_ERROR
            "Includes that climb to a higher floor, cross to a sibling or leave standard C++:${climbs}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include on its own floor or below")
