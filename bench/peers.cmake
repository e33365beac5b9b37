# peers_ours: our renderer on one maze of the side-by-side comparison with OpenSceneGraph and
# Irrlicht (bench/peers/run.sh builds the peers and runs them all), and the scene it hands them.
add_executable(peers_ours ${CMAKE_CURRENT_LIST_DIR}/peers/peers_ours.cpp)
target_link_libraries(peers_ours PRIVATE gm_test_support gm_platform_dx gm_platform_render gm_platform_ddraw
                      gm_platform_image gm_platform_scene gm_platform_forms gm_platform_services)
target_compile_definitions(peers_ours PRIVATE GM_BENCH_APP_DIR="${GHOSTMAZE_APP_DIR}")
add_dependencies(peers_ours gm_data)
set_target_properties(peers_ours PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
