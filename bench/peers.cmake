# peers_ours: our renderer on one maze of the side-by-side comparison with OpenSceneGraph and
# Irrlicht (bench/peers/run.sh builds the peers and runs them all), and the scene it hands them.
add_executable(peers_ours ${CMAKE_CURRENT_LIST_DIR}/peers/peers_ours.cpp)
target_link_libraries(peers_ours PRIVATE gm_bench_render_harness)
set_target_properties(peers_ours PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
