# Names the data package in the game's script by its file name alone. Emscripten's package
# loader names it by the path it was written to (a label only: the file is fetched by its
# base name), which would put the build's folder into the page and make the service
# worker's version differ from one build folder to the next.
#   cmake -DSCRIPT=<tromml.js> -DPACKAGE=<absolute path of tromml.data> -P web_package_name.cmake
file(READ ${SCRIPT} text)
get_filename_component(name ${PACKAGE} NAME)
string(REPLACE "${PACKAGE}" "${name}" text "${text}")
file(WRITE ${SCRIPT} "${text}")
