gm_add_test(render_test
  SOURCES render_show_test.cpp render_text_test.cpp ddraw_surface_test.cpp render_batch_test.cpp
  LIBS gm_platform_image gm_platform_gdi gm_platform_render gm_platform_ddraw gm_platform_forms gm_platform_scene
       gm_platform_services gm_platform_dx)
