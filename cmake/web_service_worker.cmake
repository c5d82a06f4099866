# Writes the page's service worker (web/sw.js.in) with the page's files, each with the SHA-256
# of its contents, and a version made from them, so that every change to the page makes a new
# version and the worker can tell this version's files from an older one's.
#   cmake -DPAGE_DIR=<folder> -DTEMPLATE=<sw.js.in> -DFILES="<name>;<name>..." -P web_service_worker.cmake
set(digests "")
set(quoted "")
foreach(name IN LISTS FILES)
  if(NOT EXISTS ${PAGE_DIR}/${name})
    message(FATAL_ERROR "the page has no ${name}")
  endif()
  file(SHA256 ${PAGE_DIR}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  list(APPEND quoted "{ name: '${name}', sha256: '${digest}' }")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 16 TROMML_PAGE_VERSION)
list(JOIN quoted ",\n  " TROMML_PAGE_FILES)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
