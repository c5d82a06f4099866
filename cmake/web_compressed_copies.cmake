# Writes a brotli copy (NAME.br) and a gzip copy (NAME.gz) beside each file of the page, for a
# web server that sends a browser the copy it accepts (the README shows nginx, Apache and
# Caddy doing so). A copy no smaller than its file (a picture already compressed) is left out:
# the file itself is sent then.
#   cmake -DPAGE_DIR=<folder> -DBROTLI=<brotli> -DGZIP=<gzip> -DFILES="<name>;<name>..." -P web_compressed_copies.cmake
foreach(name IN LISTS FILES)
  set(file ${PAGE_DIR}/${name})
  file(SIZE ${file} size)
  foreach(copy IN ITEMS br gz)
    file(REMOVE ${file}.${copy})
  endforeach()
  # The copies carry no name and no time (gzip -n), so the same page gives the same bytes;
  # written as new files, as readable as the page's own and as new as they are.
  execute_process(COMMAND ${BROTLI} --best -c ${file} OUTPUT_FILE ${file}.br RESULT_VARIABLE brotli_failed)
  execute_process(COMMAND ${GZIP} -9 -n -c ${file} OUTPUT_FILE ${file}.gz RESULT_VARIABLE gzip_failed)
  if(brotli_failed OR gzip_failed)
    message(FATAL_ERROR "cannot compress ${file}")
  endif()
  foreach(copy IN ITEMS br gz)
    file(SIZE ${file}.${copy} copy_size)
    if(copy_size GREATER_EQUAL size)
      file(REMOVE ${file}.${copy})
    endif()
  endforeach()
endforeach()
