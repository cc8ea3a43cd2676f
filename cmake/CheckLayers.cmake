# Checks that the source folders are strict floors: no file includes a header of a folder above
# its own. Run as `cmake -DKV_SOURCE_DIR=<repository> -P CheckLayers.cmake`; fails listing every
# include that climbs.
#
# Floors from the top down. The program's folders sit on the toolkit layer, whose parts sit on
# its own headers (src/platform/*.h).
set(kv_floors
    main
    commands
    fileops
    about
    ui
    backup
    app
    platform/filelist
    platform/shell
    platform/help
    platform/qt
    platform/win32
    platform/log
    platform/dialogs
    platform/files
    platform/png
    platform)

# The floor of a path below src/: its first folder, or for the toolkit layer its part.
function(kv_floor_of relative out)
    string(REGEX MATCH "^[^/]+" top "${relative}")
    set(floor "${top}")
    if(top STREQUAL "platform")
        string(REGEX MATCH "^platform/[^/]+/" part "${relative}")
        if(part)
            string(REGEX REPLACE "/$" "" floor "${part}")
        endif()
    endif()
    list(FIND kv_floors "${floor}" index)
    set(${out} ${index} PARENT_SCOPE)
endfunction()

if(NOT KV_SOURCE_DIR)
    message(FATAL_ERROR "KV_SOURCE_DIR is not set")
endif()
file(GLOB_RECURSE sources RELATIVE "${KV_SOURCE_DIR}/src" "${KV_SOURCE_DIR}/src/*.h"
     "${KV_SOURCE_DIR}/src/*.cpp" "${KV_SOURCE_DIR}/src/*.h.in")
set(climbs "")
foreach(source ${sources})
    kv_floor_of("${source}" own)
    if(own EQUAL -1)
        string(APPEND climbs "\n  ${source}: its folder has no floor")
        continue()
    endif()
    file(STRINGS "${KV_SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        # Headers generated from a .in file count as theirs; others beside the file are its own.
        if(NOT EXISTS "${KV_SOURCE_DIR}/src/${header}" AND
           NOT EXISTS "${KV_SOURCE_DIR}/src/${header}.in")
            continue()
        endif()
        kv_floor_of("${header}" included)
        if(included LESS own)
            list(GET kv_floors ${own} ownName)
            list(GET kv_floors ${included} includedName)
            string(APPEND climbs "\n  ${source} (${ownName}) includes ${header} (${includedName})")
        endif()
    endforeach()
endforeach()
if(climbs)
    message(FATAL_ERROR "Includes that climb to a higher floor:${climbs}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include on its own floor or below")
