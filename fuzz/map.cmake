# fuzz_map: the map reader and loader, and a few ghost ticks on what they built.
add_executable(fuzz_map ${CMAKE_CURRENT_LIST_DIR}/fuzz_map.cpp)
target_link_libraries(fuzz_map PRIVATE gm_test_support gm_level gm_ghosts gm_collision gm_platform_render
                      gm_platform_scene gm_platform_forms gm_platform_services)
target_link_options(fuzz_map PRIVATE -fsanitize=fuzzer)
set_target_properties(fuzz_map PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
