# The renderer, the display surfaces and text on surfaces, under the offscreen video driver.
gm_add_test(render_test
  SOURCES render_show_test.cpp render_text_test.cpp render_batch_test.cpp render_factory_test.cpp
          render_node_map_test.cpp
          ddraw_surface_test.cpp
  LIBS gm_platform_render gm_platform_ddraw gm_platform_dx gm_platform_gdi gm_platform_image
       gm_platform_forms gm_platform_scene gm_platform_services PkgConfig::SDL2)
# The renderer's parts that need no GL context: chunk meshes, draw lists, grid keys.
gm_add_test(render_front_end_test
  SOURCES render_front_end_test.cpp
  LIBS gm_platform_render gm_platform_ddraw gm_platform_scene)
