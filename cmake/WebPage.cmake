# The browser build's output: a folder any static web server can host (site/): the page, the
# game's .js and .wasm, the replay's, and one data package both load (the application folder
# at /app, the fonts at /fonts).
set(GHOSTMAZE_WEB_DATA_DIR "" CACHE PATH
    "An application folder laid out by a desktop build (its bin/), whose data the page ships")
if(NOT EXISTS "${GHOSTMAZE_WEB_DATA_DIR}/Maps/Map1.mzr")
  message(FATAL_ERROR "GHOSTMAZE_WEB_DATA_DIR (${GHOSTMAZE_WEB_DATA_DIR}) holds no game data: "
                      "configure through scripts/web, which lays it out")
endif()
set(SITE ${CMAKE_BINARY_DIR}/site)

# The families that stand in for the game's faces (font_face_bundled.cpp names these files).
set(web_fonts
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf
  /usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf
  /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf)

set(data_root ${CMAKE_BINARY_DIR}/data-root)
set(data_parts Maps Graphics Audio Ghost.x coin.x body.bmp eyes.bmp)
set(data_copies "")
foreach(part ${data_parts})
  if(IS_DIRECTORY ${GHOSTMAZE_WEB_DATA_DIR}/${part})
    list(APPEND data_copies COMMAND ${CMAKE_COMMAND} -E copy_directory
         ${GHOSTMAZE_WEB_DATA_DIR}/${part} ${data_root}/app/${part})
  else()
    list(APPEND data_copies COMMAND ${CMAKE_COMMAND} -E copy
         ${GHOSTMAZE_WEB_DATA_DIR}/${part} ${data_root}/app/${part})
  endif()
endforeach()
file(GLOB_RECURSE data_inputs CONFIGURE_DEPENDS ${GHOSTMAZE_WEB_DATA_DIR}/Maps/*
     ${GHOSTMAZE_WEB_DATA_DIR}/Graphics/* ${GHOSTMAZE_WEB_DATA_DIR}/Audio/*)
add_custom_command(
  OUTPUT ${SITE}/ghostmaze.data ${SITE}/ghostmaze.data.js
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${data_root}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${data_root}/app ${data_root}/fonts ${SITE}
  ${data_copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_fonts} ${data_root}/fonts/
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${SITE}/ghostmaze.data
          --preload ${data_root}/app@/app ${data_root}/fonts@/fonts
          --js-output=${SITE}/ghostmaze.data.js
  DEPENDS ${data_inputs} ${web_fonts}
  COMMENT "Packing the game's data and fonts for the page")
add_custom_target(gm_web_data ALL DEPENDS ${SITE}/ghostmaze.data ${SITE}/ghostmaze.data.js)

set(page_files index.html page.js page.css replay.html replay.js)
set(page_outputs "")
foreach(f ${page_files})
  add_custom_command(OUTPUT ${SITE}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/${f} ${SITE}/${f}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${f})
  list(APPEND page_outputs ${SITE}/${f})
endforeach()
add_custom_target(gm_web_page ALL DEPENDS ${page_outputs})

# Asyncify lets the game's own loops wait (the event wait, the frame's presentation) while the
# browser runs; the data package comes separately, so the file system is always linked.
set(web_link_options
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=1048576
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=1 -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','allocateUTF8']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc']")
option(GHOSTMAZE_WEB_ASSERTIONS "Link the page's script with emscripten's run-time checks" OFF)
if(GHOSTMAZE_WEB_ASSERTIONS)
  list(APPEND web_link_options -sASSERTIONS=1)
endif()
foreach(t ghostmaze ghostmaze-replay)
  target_link_options(${t} PRIVATE ${web_link_options})
  set_target_properties(${t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE} SUFFIX .js)
  add_dependencies(${t} gm_web_data gm_web_page)
endforeach()
