# render_bench: frame times and draw calls of a small, a mid-sized and a big maze (the big one
# also with the game's coins spinning and ghosts moving), our CPU time with a heavy coin, each
# view over the machine's limit, and samples shaded and rasterised. limit_bench: that limit.
foreach(bench render_bench limit_bench)
  add_executable(${bench} ${CMAKE_CURRENT_LIST_DIR}/${bench}.cpp)
  target_link_libraries(${bench} PRIVATE gm_test_support gm_platform_dx gm_platform_render gm_platform_ddraw
                        gm_platform_image gm_platform_scene gm_platform_forms gm_platform_services)
  # The game's coin, ghost and texture files.
  target_compile_definitions(${bench} PRIVATE GM_BENCH_APP_DIR="${GHOSTMAZE_APP_DIR}")
  add_dependencies(${bench} gm_data)
  set_target_properties(${bench} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()
