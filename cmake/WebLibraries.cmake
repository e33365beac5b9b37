# The libraries of the browser build, under the names the desktop build gets from pkg-config:
# SDL2, SDL2_image and SDL2_ttf (with FreeType and HarfBuzz) and zlib as built by scripts/web-deps, OpenGL ES 3
# as WebGL 2 and OpenAL on WebAudio from emscripten itself. There is no fontconfig (the fonts
# travel in the data) and no libepoxy.
set(GHOSTMAZE_WEB_DEPS "" CACHE PATH "The prefix scripts/web-deps built the web libraries into")
if(NOT EXISTS "${GHOSTMAZE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "GHOSTMAZE_WEB_DEPS (${GHOSTMAZE_WEB_DEPS}) holds no web libraries: "
                      "configure through scripts/web, which builds them")
endif()

# gm_web_library(target [library files...]): an imported target of the prefix's headers.
function(gm_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} INTERFACE ${GHOSTMAZE_WEB_DEPS}/include
                                                 ${GHOSTMAZE_WEB_DEPS}/include/SDL2)
  foreach(lib ${ARGN})
    target_link_libraries(${target} INTERFACE ${GHOSTMAZE_WEB_DEPS}/lib/${lib})
  endforeach()
endfunction()

gm_web_library(PkgConfig::SDL2 libSDL2.a)
gm_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a)
gm_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libharfbuzz.a libfreetype.a)
gm_web_library(ZLIB::ZLIB libz.a)
gm_web_library(PkgConfig::FONTCONFIG)
gm_web_library(PkgConfig::EPOXY)
target_link_options(PkgConfig::EPOXY INTERFACE -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2
                    -sMAX_WEBGL_VERSION=2)
gm_web_library(PkgConfig::OPENAL)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

# The game ends by throwing (gm::EndGame) and reports failures as exceptions: catching them
# must work, which emscripten leaves off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
