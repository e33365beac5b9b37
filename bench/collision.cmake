add_executable(collision_bench ${CMAKE_CURRENT_LIST_DIR}/collision_bench.cpp)
target_link_libraries(collision_bench PRIVATE gm_test_support gm_collision benchmark::benchmark)
