# fuzz_settings: the settings reader and its rewrite, and the [keys] lines' key names.
# fuzz/corpus/settings holds small seeds of our own (the file the game writes, a hand-edited one
# with comments, unknown keys and escapes, CR line ends and a byte-order mark, [keys] lines);
# fuzz/regressions/settings every input it ever failed on.
add_executable(fuzz_settings ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cpp)
target_link_libraries(fuzz_settings PRIVATE gm_app_settings gm_game)
target_link_options(fuzz_settings PRIVATE -fsanitize=fuzzer)
set_target_properties(fuzz_settings PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
