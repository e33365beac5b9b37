# render_bench: frame times and draw calls of a small and a big maze at 800 x 600, the big one
# also with the game's coins spinning and ghosts moving, and our CPU time with a heavy coin.
add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
target_link_libraries(render_bench PRIVATE gm_platform_dx gm_platform_render gm_platform_ddraw
                      gm_platform_image gm_platform_scene gm_platform_forms gm_platform_services)
target_include_directories(render_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# The game's coin and ghost meshes for the moving things.
target_compile_definitions(render_bench PRIVATE GM_BENCH_APP_DIR="${GHOSTMAZE_APP_DIR}")
add_dependencies(render_bench gm_data)
set_target_properties(render_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
