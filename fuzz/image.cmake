# fuzz_image: picture decoding from memory. fuzz/corpus/image holds small seeds of our own
# (plain, palette, RLE, OS/2 and bit-field BMPs and a PNG); fuzz/regressions/image every input it
# ever crashed on.
add_executable(fuzz_image ${CMAKE_CURRENT_LIST_DIR}/fuzz_image.cpp)
target_link_libraries(fuzz_image PRIVATE gm_platform_image)
target_link_options(fuzz_image PRIVATE -fsanitize=fuzzer)
set_target_properties(fuzz_image PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
