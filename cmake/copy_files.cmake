# Copies every file directly in the folder FROM (not its subfolders) into the folder TO,
# the file named LAST after all the others, so that it stands for a whole copy:
#   cmake -DFROM=DIR -DTO=DIR -DLAST=NAME -P copy_files.cmake
# Run by content/CMakeLists.txt for the generated pictures and sounds.
file(GLOB files LIST_DIRECTORIES false ${FROM}/*)
list(REMOVE_ITEM files ${FROM}/${LAST})
file(COPY ${files} DESTINATION ${TO})
file(COPY ${FROM}/${LAST} DESTINATION ${TO})
