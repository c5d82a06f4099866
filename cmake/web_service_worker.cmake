# Writes the page's service worker (web/sw.js.in) with the page's files and a version made
# from their contents, so that every change to the page makes a new version.
#   cmake -DPAGE_DIR=<folder> -DTEMPLATE=<sw.js.in> -DFILES="<name>;<name>..." -P web_service_worker.cmake
set(digests "")
set(quoted "")
foreach(name IN LISTS FILES)
  if(NOT EXISTS ${PAGE_DIR}/${name})
    message(FATAL_ERROR "the page has no ${name}")
  endif()
  file(SHA256 ${PAGE_DIR}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 16 TROMML_PAGE_VERSION)
list(JOIN quoted ", " TROMML_PAGE_FILES)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
