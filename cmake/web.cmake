# The browser build: the same game compiled by emscripten against the libraries that
# scripts/web-deps.sh built for the web into TROMML_WEB_DEPS, with the page (web/) and the
# generated data of a desktop build (TROMML_WEB_RUNTIME, never the folder `make play` plays in) preloaded into the page's file
# system. `make web` configures it with emcmake and puts the page into TROMML_WEB_OUTPUT.
set(TROMML_WEB_DEPS "" CACHE PATH "The web libraries' folder made by scripts/web-deps.sh")
set(TROMML_WEB_RUNTIME "" CACHE PATH "The generated data of a desktop build (gui.style, data/)")
set(TROMML_WEB_ICONS "" CACHE PATH "The page's icons painted by a desktop build (its web_icons target)")
set(TROMML_WEB_OUTPUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page and its files go")
foreach(required TROMML_WEB_DEPS TROMML_WEB_RUNTIME TROMML_WEB_ICONS)
  if(NOT IS_DIRECTORY "${${required}}")
    message(FATAL_ERROR "${required} must name a folder (it is \"${${required}}\")")
  endif()
endforeach()

set(web_prefix "${TROMML_WEB_DEPS}/prefix")
add_library(tromml_web_libs INTERFACE)
target_include_directories(tromml_web_libs SYSTEM INTERFACE ${web_prefix}/include ${web_prefix}/include/SDL2
  ${web_prefix}/include/freetype2)
# In the order the linker needs them: each before the ones it uses.
foreach(lib SDL2_mixer SDL2_ttf freetype SDL2 tiff jpeg png16 z)
  target_link_libraries(tromml_web_libs INTERFACE ${web_prefix}/lib/lib${lib}.a)
endforeach()
set(TROMML_PLATFORM_LIBS tromml_web_libs)

# Filling and copying memory (a frame, a picture) as one WebAssembly instruction each rather
# than a loop of the C library's, which runs slowly until the browser has optimised it.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)

add_subdirectory(src)

# The fonts the page ships (platform/shipped_fonts.cpp names them), from Debian's packages.
# The faces the game itself names ("Liberation Sans", "Arial") are in the game's data; the
# others, which only a face name the game does not use would ask for, come in a package of
# their own (tromml-fonts.data) that the page loads once the game shows its first frame.
set(web_fonts
  /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf)
set(web_later_fonts
  /usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf
  /usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf
  /usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf
  /usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_font_dir ${CMAKE_BINARY_DIR}/fonts)
set(web_later_font_dir ${CMAKE_BINARY_DIR}/fonts-later)
file(REMOVE_RECURSE ${web_font_dir} ${web_later_font_dir})
file(MAKE_DIRECTORY ${web_font_dir} ${web_later_font_dir})
file(COPY ${web_later_fonts} DESTINATION ${web_later_font_dir})
# The game's own faces come before its first picture, so they keep only what the game can
# draw: the characters of Windows-1252, the code page its text is kept in (the five bytes
# without a character of their own are control codes, which no font draws), with their
# outlines, hinting and kerning as they are, so every letter is drawn as the desktop draws it.
find_program(TROMML_PYFTSUBSET pyftsubset REQUIRED)
execute_process(COMMAND python3 -c
  "print(','.join('U+%04X' % ord(bytes([b]).decode('cp1252')) for b in range(32, 256) if b not in (0x81, 0x8d, 0x8f, 0x90, 0x9d)))"
  OUTPUT_VARIABLE web_font_characters OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(web_font_subsets "")
foreach(font IN LISTS web_fonts)
  get_filename_component(font_name ${font} NAME)
  add_custom_command(OUTPUT ${web_font_dir}/${font_name}
    COMMAND ${TROMML_PYFTSUBSET} ${font} --output-file=${web_font_dir}/${font_name} --unicodes=${web_font_characters}
      --layout-features=* --name-IDs=* --name-languages=* --notdef-outline
    DEPENDS ${font}
    COMMENT "Keeping the game's characters of ${font_name}" VERBATIM)
  list(APPEND web_font_subsets ${web_font_dir}/${font_name})
endforeach()
# The page's two data packages are packed here, each run in the page's folder with names
# relative to it: a package's loader names it by the path it was written to, and the page
# must not carry the build's folder. The game's own package (the runtime folder and the
# fonts it names) goes into tromml.js with its loader; the later fonts' loader is a script
# of its own.
file(GLOB_RECURSE web_runtime_files CONFIGURE_DEPENDS ${TROMML_WEB_RUNTIME}/*)
set(web_data_loader ${CMAKE_BINARY_DIR}/tromml-data.js)
add_custom_command(OUTPUT ${TROMML_WEB_OUTPUT}/tromml.data ${web_data_loader}
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py tromml.data
    --preload ${TROMML_WEB_RUNTIME}@/game ${web_font_dir}@/fonts --no-node --js-output=${web_data_loader}
  WORKING_DIRECTORY ${TROMML_WEB_OUTPUT}
  DEPENDS ${web_runtime_files} ${web_font_subsets}
  COMMENT "Packing the game's data" VERBATIM)
add_custom_target(page_game_data DEPENDS ${TROMML_WEB_OUTPUT}/tromml.data ${web_data_loader})
add_custom_command(OUTPUT ${TROMML_WEB_OUTPUT}/tromml-fonts.data ${TROMML_WEB_OUTPUT}/tromml-fonts.js
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py tromml-fonts.data
    --preload ${web_later_font_dir}@/fonts --js-output=tromml-fonts.js
  WORKING_DIRECTORY ${TROMML_WEB_OUTPUT}
  DEPENDS ${web_later_fonts}
  COMMENT "Packing the page's later fonts" VERBATIM)

# The game's loop hands the browser its turn (emscripten_sleep) from deep inside the game:
# every function on the way there is rewritten to unwind and rewind (asyncify), which makes
# them larger and slower. The game's own code reaches the sleep through virtual calls, so all
# of it is rewritten (its names hold "tromml"); the libraries' code calls nothing that sleeps
# through a pointer and is left as it is (what calls a sleep directly is still found). The
# names are patterns, written in a file so that no shell expands them.
file(WRITE ${CMAKE_BINARY_DIR}/asyncify.rsp "-sASYNCIFY_IGNORE_INDIRECT -sASYNCIFY_ADD=*tromml*,main\n")
file(WRITE ${CMAKE_BINARY_DIR}/sdl_js_functions.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall,$Browser\n")
add_executable(tromml_web src/app/main_web.cpp)
target_link_libraries(tromml_web PRIVATE tromml_app)
add_dependencies(tromml_web page_game_data)
set_target_properties(tromml_web PROPERTIES OUTPUT_NAME tromml SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${TROMML_WEB_OUTPUT}
  LINK_DEPENDS ${web_data_loader})
target_link_options(tromml_web PRIVATE
  -sUSE_SDL=0  # SDL2 is ours, not emscripten's built-in SDL
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072 @${CMAKE_BINARY_DIR}/asyncify.rsp
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  # The optimiser inlines a function called from one place whatever its size; the browser
  # optimises a hot function whole, and the picture decoders inlined into one 30 KB function
  # cost it a quarter of a second of a core while the page starts. Large ones stay apart.
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=400
  -sEXPORTED_FUNCTIONS=_main,_tromml_play,_tromml_edit,_tromml_end_game,_tromml_open_level_file,_tromml_download_level,_tromml_replay,_tromml_recording_start_bytes,_tromml_recording_start_taken,_tromml_unsaved_edits,_tromml_keep_edits,_tromml_editing_level,_tromml_editor_message,_tromml_click,_tromml_press,_tromml_drag,_tromml_release,_tromml_press_key,_tromml_title_text,_tromml_paste,_tromml_heap_in_use,_malloc,_free
  # What SDL's browser code calls from its JavaScript (the audio's resumption after the
  # first click or key and its callback, the canvas' context), named in a file because
  # the names begin with "$".
  @${CMAKE_BINARY_DIR}/sdl_js_functions.rsp
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,ccall,UTF8ToString,allocateUTF8
  -sFORCE_FILESYSTEM  # the game's data package is loaded into the file system
  "SHELL:--pre-js ${web_data_loader}")

# The page around the game: its HTML, scripts (the probe only for the page's checks), style,
# manifest and icons.
set(page_sources index.html page.js store.js player_files.js levels.js race.js touch.js keyboard.js editor_touch.js probe.js
  page.css manifest.webmanifest)
foreach(page_file IN LISTS page_sources)
  configure_file(${PROJECT_SOURCE_DIR}/web/${page_file} ${TROMML_WEB_OUTPUT}/${page_file} COPYONLY)
endforeach()
# The numbers and names the page shares with the game, from the game's sources.
set(game_constant_sources src/platform/platform.h src/platform/types.h src/platform/wave.h src/game/share_code.h
  src/app/shared_level_input.h src/app/replay.cpp src/app/main_web.cpp)
list(TRANSFORM game_constant_sources PREPEND ${PROJECT_SOURCE_DIR}/)
add_custom_command(OUTPUT ${TROMML_WEB_OUTPUT}/game_constants.js
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
    -DOUTPUT=${TROMML_WEB_OUTPUT}/game_constants.js -P ${PROJECT_SOURCE_DIR}/cmake/web_game_constants.cmake
  DEPENDS ${game_constant_sources} ${PROJECT_SOURCE_DIR}/cmake/web_game_constants.cmake
  COMMENT "Writing the page's game constants" VERBATIM)
set(page_icons icon-192.png icon-512.png)
foreach(icon IN LISTS page_icons)
  configure_file(${TROMML_WEB_ICONS}/${icon} ${TROMML_WEB_OUTPUT}/${icon} COPYONLY)
endforeach()

# The service worker, written after the game is linked and the later fonts are packed: its
# version is a hash of every file it keeps for offline play.
set(page_files ${page_sources} game_constants.js ${page_icons} tromml.js tromml.wasm tromml.data tromml-fonts.js tromml-fonts.data)
list(TRANSFORM page_sources PREPEND ${PROJECT_SOURCE_DIR}/web/ OUTPUT_VARIABLE page_source_paths)
list(TRANSFORM page_icons PREPEND ${TROMML_WEB_ICONS}/ OUTPUT_VARIABLE page_icon_paths)
add_custom_command(OUTPUT ${TROMML_WEB_OUTPUT}/sw.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${TROMML_WEB_OUTPUT} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js.in
    "-DFILES=${page_files}" -P ${PROJECT_SOURCE_DIR}/cmake/web_service_worker.cmake
  DEPENDS tromml_web ${TROMML_WEB_OUTPUT}/tromml-fonts.data ${TROMML_WEB_OUTPUT}/game_constants.js ${page_source_paths} ${page_icon_paths} ${PROJECT_SOURCE_DIR}/web/sw.js.in
    ${PROJECT_SOURCE_DIR}/cmake/web_service_worker.cmake
  COMMENT "Writing the page's service worker" VERBATIM)
add_custom_target(page_service_worker ALL DEPENDS ${TROMML_WEB_OUTPUT}/sw.js)

# The brotli and gzip copies beside every file of the page, written once the service worker is.
find_program(TROMML_BROTLI brotli REQUIRED)
find_program(TROMML_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page_compressed.stamp
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${TROMML_WEB_OUTPUT} -DBROTLI=${TROMML_BROTLI} -DGZIP=${TROMML_GZIP}
    "-DFILES=${page_files};sw.js" -P ${PROJECT_SOURCE_DIR}/cmake/web_compressed_copies.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page_compressed.stamp
  DEPENDS ${TROMML_WEB_OUTPUT}/sw.js ${PROJECT_SOURCE_DIR}/cmake/web_compressed_copies.cmake
  COMMENT "Compressing the page's files" VERBATIM)
add_custom_target(page_compressed_copies ALL DEPENDS ${CMAKE_BINARY_DIR}/page_compressed.stamp)
