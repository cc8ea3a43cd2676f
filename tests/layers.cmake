# The source folders are strict floors: no file includes a header of a folder above its own.
add_test(NAME layering_test
         COMMAND ${CMAKE_COMMAND} -DKV_SOURCE_DIR=${CMAKE_SOURCE_DIR} -P
                 ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
