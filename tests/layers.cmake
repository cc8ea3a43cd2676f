# The source folders are strict floors: no file includes a header of a folder above its own,
# the two toolkit layers never include each other, and the list's core includes no toolkit.
add_test(NAME layering_test
         COMMAND ${CMAKE_COMMAND} -DKV_SOURCE_DIR=${CMAKE_SOURCE_DIR} -P
                 ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
# The check itself refuses what it is there to refuse, on trees that each break one rule.
set(kv_layers_climb_refusal "climbing.cpp \\(platform/files\\) includes app/state.h \\(app\\)")
set(kv_layers_sibling_refusal "crossing.cpp \\(platform/qt\\) includes platform/win32/layer.h")
set(kv_layers_toolkit_refusal "rows.cpp \\(platform/filelist/core\\) includes <QString>")
foreach(broken climb sibling toolkit)
    add_test(NAME layering_refuses_${broken}
             COMMAND ${CMAKE_COMMAND} -DKV_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/layers/${broken}
                     -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
    set_tests_properties(layering_refuses_${broken} PROPERTIES
                         PASS_REGULAR_EXPRESSION "${kv_layers_${broken}_refusal}")
endforeach()
