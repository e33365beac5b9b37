# level_bench: OpenMap's time to a standing maze and its peak memory, per map.
add_executable(level_bench ${CMAKE_CURRENT_LIST_DIR}/level_bench.cpp)
target_link_libraries(level_bench PRIVATE gm_test_support gm_level gm_collision gm_platform_render
                      gm_platform_scene gm_platform_forms gm_platform_services)
set_target_properties(level_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
