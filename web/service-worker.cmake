# Writes SITE/sw.js from web/service-worker.js: every file of the built page (all but sw.js
# itself) with its SHA-256, and a version made from that list.
#   cmake -DSITE=build/web/site -P web/service-worker.cmake
if(NOT IS_DIRECTORY "${SITE}")
  message(FATAL_ERROR "no site folder at '${SITE}'")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files sw.js)
# FILE.gz is FILE as a host may send it, not a file of the page.
list(FILTER files EXCLUDE REGEX "\\.gz$")
list(SORT files)
set(ZB_SW_FILES "")
set(all "")
foreach(name IN LISTS files)
  file(SHA256 "${SITE}/${name}" sha256)
  string(APPEND ZB_SW_FILES "  ['${name}', '${sha256}'],\n")
  string(APPEND all "${name} ${sha256}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 ZB_SW_VERSION)
configure_file("${CMAKE_CURRENT_LIST_DIR}/service-worker.js" "${SITE}/sw.js" @ONLY)
message(STATUS "sw.js: build ${ZB_SW_VERSION}, ${SITE}")
