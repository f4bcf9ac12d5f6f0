# The game's content: pictures, sounds, voices, levels and texts, made from content/ by
# tools/content/build_content.py into ${CMAKE_BINARY_DIR}/content. The script keeps its own cache
# (content-cache) and redoes only what changed, so the target simply runs it on every build.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PEEKFIND_CONTENT_LANGUAGES "all" CACHE STRING
  "Voice languages of the content build: 'all' or a comma list (English is always made)")
set(PEEKFIND_CONTENT_CACHE "${CMAKE_BINARY_DIR}/content-cache" CACHE PATH
  "Cache of made content files (another build folder's cache can be shared when builds run one at a time)")
add_custom_target(content ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/content/build_content.py
          --source ${CMAKE_SOURCE_DIR}/content
          --out ${CMAKE_BINARY_DIR}/content
          --cache ${PEEKFIND_CONTENT_CACHE}
          --languages ${PEEKFIND_CONTENT_LANGUAGES}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Building game content"
  USES_TERMINAL
  VERBATIM)
