# The .x reader under libFuzzer: fuzz/corpus/xfile holds its seeds, fuzz/regressions/xfile every
# input it ever crashed on.
add_executable(fuzz_xfile ${CMAKE_CURRENT_LIST_DIR}/fuzz_xfile.cpp)
target_link_libraries(fuzz_xfile PRIVATE gm_platform_xfile gm_platform_scene)
target_link_options(fuzz_xfile PRIVATE -fsanitize=fuzzer)
set_target_properties(fuzz_xfile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
