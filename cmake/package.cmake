# The Debian package (`make package`, or the target `deb` in a build folder):
#   /usr/games/tromml                      the launcher, on every player's PATH
#   /usr/lib/games/tromml/tromml           the game itself
#   /usr/share/games/tromml/               the generated data: gui.style and data/
#   /usr/share/applications/tromml.desktop, the icon, the manual page (section 6)
#   /usr/share/metainfo/TROMML_APPSTREAM_ID.metainfo.xml   what software centres show
#   /usr/share/mime/packages/tromml.xml    the shared levels' file type (*.tromml)
#   /usr/share/doc/tromml/                 copyright and changelog
# These install rules belong to the component "deb" only, so a plain `cmake --install`
# keeps the layout of install.cmake. CPack lays them out in a staging folder of its own
# (_CPack_Packages/) and packs that; the data comes from the generated folder, never from
# the runtime folder the game plays in.
# The package is reproducible: the same sources give the same bytes wherever and whenever
# they are built (docs/HACKING.md says what keeps it so).
set(TROMML_PACKAGE_MAINTAINER "Tromml developers <tromml@example.org>" CACHE STRING
  "Maintainer named in the Debian package")
set(TROMML_HOMEPAGE "https://example.org/tromml/" CACHE STRING
  "The game's home page, ending in /; the package's AppStream data finds the README's pictures below it, in screenshots/")
set(TROMML_APPSTREAM_ID org.example.tromml)

set(deb_bin games)
set(deb_program_dir lib/games/tromml)
set(deb_data_dir share/games/tromml)
set(deb_doc_dir share/doc/tromml)
set(package_dir ${CMAKE_BINARY_DIR}/package)

# The launcher, with the paths of this layout.
include(${CMAKE_CURRENT_LIST_DIR}/launcher.cmake)
tromml_launcher(${package_dir}/tromml /usr/${deb_bin} /usr/${deb_data_dir} /usr/${deb_program_dir}/tromml)

# Debian wants the changelog and the manual page compressed, without a time stamp.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${package_dir}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tromml.6.in ${package_dir}/tromml.6 @ONLY)
set(package_gz ${package_dir}/changelog.gz ${package_dir}/tromml.6.gz)
add_custom_command(OUTPUT ${package_gz}
  COMMAND gzip -9nf -k ${package_dir}/changelog ${package_dir}/tromml.6
  DEPENDS ${package_dir}/changelog ${package_dir}/tromml.6
  COMMENT "Compressing the package's changelog and manual page" VERBATIM)
add_custom_target(tromml_package_docs ALL DEPENDS ${package_gz})

# The AppStream data names the release of the changelog's first entry, by its date.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.in changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) " matched "${changelog_trailer}")
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
if(NOT matched OR month EQUAL -1)
  message(FATAL_ERROR "packaging/changelog.in: no date in its first entry's trailer line")
endif()
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^(.)$" "0\\1" month "${month}")
string(REGEX REPLACE "^(.)$" "0\\1" day "${day}")
set(TROMML_RELEASE_DATE "${year}-${month}-${day}")
set(TROMML_METAINFO ${package_dir}/${TROMML_APPSTREAM_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tromml.metainfo.xml.in ${TROMML_METAINFO} @ONLY)

install(TARGETS tromml RUNTIME DESTINATION ${deb_program_dir} COMPONENT deb EXCLUDE_FROM_ALL)
install(PROGRAMS ${package_dir}/tromml DESTINATION ${deb_bin} COMPONENT deb EXCLUDE_FROM_ALL)
install(DIRECTORY ${TROMML_GENERATED_DIR}/ DESTINATION ${deb_data_dir} COMPONENT deb EXCLUDE_FROM_ALL
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(FILES ${PROJECT_SOURCE_DIR}/content/tromml.desktop.in DESTINATION share/applications
  RENAME tromml.desktop COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${TROMML_ICON} DESTINATION share/icons/hicolor/64x64/apps COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${TROMML_METAINFO} DESTINATION share/metainfo COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tromml-mime.xml DESTINATION share/mime/packages RENAME tromml.xml
  COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${package_dir}/tromml.6.gz DESTINATION share/man/man6 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${package_dir}/changelog.gz DESTINATION ${deb_doc_dir}
  COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tromml)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TROMML_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "steer Tromml across a meadow and collect every coin")
# Lines of the long description stay below 80 characters; an empty line makes a paragraph.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A small single-player 2D game. Steer Tromml over a 32-pixel grid through levels"
  "made of screens side by side, collect every coin, keep off the ground tiles,"
  "and get through the list of levels with three lives. A level editor draws new"
  "levels, and a level travels as a short share code, a link or a .tromml file."
  ""
  "Tromml plays with the keyboard and the mouse, or with a gamepad. It runs full"
  "screen (or in a window) at 1024 x 768 pixels, sharply scaled to the desktop."
  "Each player has a folder in their home laid over the installed data: the game"
  "reads a file from there when the player has one, else the installed one, and"
  "makes the files it creates (the player's levels) there only, so an update"
  "shows its new data at once and never touches a player's file. The game's"
  "texts are German.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TROMML_HOMEPAGE})
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};tromml;deb;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The folders cmake makes in the staging folder follow the umask of whoever builds the
# package; cmake/package_folders.cmake makes them all rwxr-xr-x before it is packed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_folders.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the program itself; the font is read by name through fontconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# SDL's message box on X draws with the X server's core fonts; without them the game still
# runs and says on standard error what the box would have shown.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package's times, read by cpack when it runs (so a new commit needs no new cmake run).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_time.cmake)
set(CPACK_TROMML_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)

# `make package`: the package and only what it holds, into the build folder. cpack gives
# the archive's members the modes its files have on disk, so it runs with the umask 022.
add_custom_target(deb
  COMMAND sh -c "umask 022 && exec \"$0\" -G DEB --config \"$1\"" ${CMAKE_CPACK_COMMAND}
    ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
add_dependencies(deb tromml default_art campaign tromml_icon tromml_package_docs)
