# Sound: the WAV reader, the device objects on the null driver, and recordings through the
# file-writing wave driver (made by a player program run as its own process).
gm_add_test(sound_wave_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_wave_test.cpp
            LIBS gm_platform_sound)
gm_add_test(sound_device_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_device_test.cpp
            LIBS gm_platform_sound)
add_executable(sound_wave_render ${CMAKE_CURRENT_LIST_DIR}/sound_wave_render.cpp)
target_link_libraries(sound_wave_render PRIVATE gm_platform_sound)
set_target_properties(sound_wave_render PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
gm_add_test(sound_wave_driver_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_wave_driver_test.cpp
            LIBS gm_platform_sound)
add_dependencies(sound_wave_driver_test sound_wave_render)
target_compile_definitions(sound_wave_driver_test
                           PRIVATE GM_SOUND_WAVE_RENDER="$<TARGET_FILE:sound_wave_render>")
