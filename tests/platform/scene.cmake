gm_add_test(scene_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_frame_test.cpp ${CMAKE_CURRENT_LIST_DIR}/scene_mesh_test.cpp
  LIBS gm_platform_scene gm_platform_image)
