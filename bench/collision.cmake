add_executable(collision_bench ${CMAKE_CURRENT_LIST_DIR}/collision_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/collision/maze_table.cpp)
target_include_directories(collision_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/collision)
target_link_libraries(collision_bench PRIVATE gm_collision benchmark::benchmark)
