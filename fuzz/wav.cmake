# fuzz_wav: the WAV reader. fuzz/corpus/wav holds small seeds of our own (8- and 16-bit, mono and
# stereo, an extensible header, extra and odd-sized chunks); fuzz/regressions/wav every input it
# ever crashed on.
add_executable(fuzz_wav ${CMAKE_CURRENT_LIST_DIR}/fuzz_wav.cpp)
target_link_libraries(fuzz_wav PRIVATE gm_platform_sound)
target_link_options(fuzz_wav PRIVATE -fsanitize=fuzzer)
set_target_properties(fuzz_wav PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
