# The web page: the game's own targets compiled by emscripten and linked into a static page.
# Configured by web/build.sh, which passes the prefix of the libraries from web/build-deps.sh.
if(NOT ZB_SDL)
  message(FATAL_ERROR "The web page needs the SDL backend (ZB_SDL=ON)")
endif()

set(ZB_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Static-only builds of SDL_ttf and SDL_image name their targets "-static"; links are
# resolved when generating, so these names still serve the targets above.
foreach(lib SDL2_ttf SDL2_image SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# Debian's emscripten ships LLVM 14's libc++, without <coroutine> or from_chars for double.
target_include_directories(zb_sys SYSTEM PUBLIC "${ZB_WEB_DIR}/compat")
# Without this emcc puts its own SDL 1 headers and JavaScript library on every command line.
target_compile_options(zb_sys PUBLIC -sUSE_SDL=0)
target_link_options(zb_sys PUBLIC -sUSE_SDL=0)

# The page's side of the backend (its main, the browser's events and storage), over the SDL one.
# Objects rather than an archive, so its main and what only JavaScript calls are always linked.
# The test page's copy reads its test hooks from the address (?date=, ...), the shipped one none.
foreach(part zb_backend_web zb_backend_web_test)
  add_library(${part} OBJECT "${PROJECT_SOURCE_DIR}/src/backend/web/web_page.cpp"
    "${PROJECT_SOURCE_DIR}/src/backend/web/web_http.cpp" "${PROJECT_SOURCE_DIR}/src/backend/web/web_text.cpp")
  zb_layer(${part} sys engine backend/sdl backend/web)
  target_link_libraries(${part} PUBLIC zb_backend_sdl)
  zb_warnings(${part})
endforeach()
target_compile_definitions(zb_backend_web_test PRIVATE ZB_WEB_TEST_PAGE)

# Packed into the page's data file, needed for the first frame. The font is the subset of
# tools/font-subset.sh; the tutorial slides and the sounds are plain files fetched after the
# first frame.
set(ZB_WEB_ASSETS newdict icons)
set(ZB_WEB_FONT "${ZB_WEB_DIR}/font/DejaVuSansMono.ttf")
file(GLOB ZB_WEB_LATER CONFIGURE_DEPENDS "${ZB_ASSETS_DIR}/tutorial/*.png" "${ZB_ASSETS_DIR}/sounds/*.wav")
set(ZB_WEB_ASSET_FILES)
foreach(asset IN LISTS ZB_WEB_ASSETS)
  if(IS_DIRECTORY "${ZB_ASSETS_DIR}/${asset}")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${ZB_ASSETS_DIR}/${asset}/*")
  else()
    set(files "${ZB_ASSETS_DIR}/${asset}")
  endif()
  list(APPEND ZB_WEB_ASSET_FILES ${files})
endforeach()
list(APPEND ZB_WEB_ASSET_FILES "${ZB_WEB_FONT}")

# Links `target` as <dir>/zorbatin.js (+ .wasm, .data) beside the page's index.html.
function(zb_web_page target dir backend)
  set(out "${CMAKE_BINARY_DIR}/${dir}")
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${backend}>)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME zorbatin SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${out}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -lidbfs.js
    # JavaScript helpers SDL's Web Audio driver calls, as emscripten's own SDL port links them
    # (read from a file: their names begin with a dollar sign).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${ZB_WEB_DIR}/sdl_audio_functions.json"
    "SHELL:--pre-js ${ZB_WEB_DIR}/pre.js"
    # The browser compiles each function when it is first called, on the page's own thread,
    # and all of it: a big function called once at the start (the scene's set-up, a frame's
    # step) that took in every function it alone calls costs the start the rarely taken ones
    # too. Kept apart, those are compiled only if called: a quarter fewer bytes compiled
    # before the first frame.
    "-sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=100")
  foreach(asset IN LISTS ZB_WEB_ASSETS)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${ZB_ASSETS_DIR}/${asset}@/assets/${asset}")
  endforeach()
  target_link_options(${target} PRIVATE "SHELL:--preload-file ${ZB_WEB_FONT}@/assets/fonts/DejaVuSansMono.ttf")
  # The slides and sounds beside the page, with the list pre.js fetches them by.
  set(names "")
  foreach(file IN LISTS ZB_WEB_LATER)
    file(RELATIVE_PATH name "${ZB_ASSETS_DIR}" "${file}")
    configure_file("${file}" "${out}/${name}" COPYONLY)
    string(APPEND names "${name}\n")
  endforeach()
  file(WRITE "${out}/later.txt" "${names}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${ZB_WEB_DIR}/pre.js"
    "${ZB_WEB_DIR}/sdl_audio_functions.json" ${ZB_WEB_ASSET_FILES})
  configure_file("${ZB_WEB_DIR}/index.html" "${out}/index.html" COPYONLY)
  # What a phone needs to add the page to its home screen (sw.js is written by web/build.sh,
  # once the whole page is in place).
  configure_file("${ZB_WEB_DIR}/manifest.webmanifest" "${out}/manifest.webmanifest" COPYONLY)
  foreach(size 192 512)
    configure_file("${PROJECT_SOURCE_DIR}/desktop/icons/${size}x${size}/apps/zorbatin.png"
      "${out}/app-icon-${size}.png" COPYONLY)
  endforeach()
  # Drawn by tools/icons/make_icons.cpp --maskable: the logo inside the circle every mask keeps.
  configure_file("${ZB_WEB_DIR}/maskable-icon-512.png" "${out}/maskable-icon-512.png" COPYONLY)
endfunction()

zb_web_page(zorbatin site zb_backend_web)

# The same page with hooks for the browser tests: ?seed=N and the state and element queries.
add_executable(zorbatin_test src/app/main.cpp "${ZB_WEB_DIR}/test_hooks.cpp")
target_link_libraries(zorbatin_test PRIVATE zb_game zb_backend_sdl)
target_compile_definitions(zorbatin_test PRIVATE ZB_WEB_TEST_PAGE)
zb_warnings(zorbatin_test)
zb_web_page(zorbatin_test test-site zb_backend_web_test)
target_link_options(zorbatin_test PRIVATE "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString")

# The smallest SDL2 page built the same way, with the same font, for first-frame comparisons
# (web/tests/first-frame.js): build/web/bare-site.
add_executable(zb_bare_page "${ZB_WEB_DIR}/bare/bare_page.cpp")
target_link_libraries(zb_bare_page PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf)
target_compile_options(zb_bare_page PRIVATE -sUSE_SDL=0)
set_target_properties(zb_bare_page PROPERTIES OUTPUT_NAME zorbatin SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bare-site")
target_link_options(zb_bare_page PRIVATE -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  "SHELL:--preload-file ${ZB_WEB_FONT}@/assets/fonts/DejaVuSansMono.ttf")
configure_file("${ZB_WEB_DIR}/index.html" "${CMAKE_BINARY_DIR}/bare-site/index.html" COPYONLY)
