# The launcher (scripts/tromml-launcher.sh.in) for one layout of the installed game: written
# to OUTPUT, it finds the data folder and the program by their paths from the launcher's own
# folder, so the installed game can move. The three folders are absolute, in the layout.
#   tromml_launcher(OUTPUT LAUNCHER_DIR DATA_DIR PROGRAM)
function(tromml_launcher output launcher_dir data_dir program)
  file(RELATIVE_PATH TROMML_DATA_FROM_BIN ${launcher_dir} ${data_dir})
  file(RELATIVE_PATH TROMML_PROGRAM_FROM_BIN ${launcher_dir} ${program})
  configure_file(${PROJECT_SOURCE_DIR}/scripts/tromml-launcher.sh.in ${output} @ONLY)
endfunction()
