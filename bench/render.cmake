# The harness render_bench, limit_bench and peers_ours share (render_harness.h): the window and
# device, the scene settings, the timed camera path, sample counts and the limit frames.
add_library(gm_bench_render_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/render_harness.cpp)
target_link_libraries(gm_bench_render_harness PUBLIC gm_test_support gm_platform_dx
                      gm_platform_render gm_platform_ddraw gm_platform_image gm_platform_scene
                      gm_platform_forms gm_platform_services)
target_include_directories(gm_bench_render_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# The game's coin, ghost and texture files.
target_compile_definitions(gm_bench_render_harness PRIVATE
                           GM_BENCH_APP_DIR="${GHOSTMAZE_APP_DIR}")
add_dependencies(gm_bench_render_harness gm_data)

# render_bench: frame times and draw calls of a small, a mid-sized and a big maze (the big one
# also with the game's coins spinning and ghosts moving), our CPU time with a heavy coin, each
# view over the machine's limit, and samples shaded and rasterised. limit_bench: that limit.
foreach(bench render_bench limit_bench)
  add_executable(${bench} ${CMAKE_CURRENT_LIST_DIR}/${bench}.cpp)
  target_link_libraries(${bench} PRIVATE gm_bench_render_harness)
  set_target_properties(${bench} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()
