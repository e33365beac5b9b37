# forms_bench: what the main loop pays each frame for event processing, and the menu's painting.
add_executable(forms_bench ${CMAKE_CURRENT_LIST_DIR}/forms_bench.cpp)
target_link_libraries(forms_bench PRIVATE gm_platform_forms gm_platform_services
                      benchmark::benchmark benchmark::benchmark_main)
set_target_properties(forms_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
