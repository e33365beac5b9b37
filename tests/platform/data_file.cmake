#The data - file gate, shared by every reader of the game's files, and whole-or-nothing output.
gm_add_test(data_file_test SOURCES ${CMAKE_CURRENT_LIST_DIR} /
            data_file_test.cpp LIBS gm_platform_core gm_platform_forms gm_platform_xfile
                gm_platform_image gm_platform_sound gm_platform_scene)
    gm_add_test(ascii_test SOURCES ${CMAKE_CURRENT_LIST_DIR} / ascii_test.cpp LIBS gm_platform_core)
gm_add_test(field_reader_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/field_reader_test.cpp
            LIBS gm_platform_core)
