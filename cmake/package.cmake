# The Debian package (`make package`, or `cpack -G DEB` in a build folder):
#   /usr/games/tromml                      the launcher, on every player's PATH
#   /usr/lib/games/tromml/tromml           the game itself
#   /usr/share/games/tromml/               the runtime folder: gui.style and data/
#   /usr/share/applications/tromml.desktop, the icon, the manual page (section 6)
#   /usr/share/mime/packages/tromml.xml    the shared levels' file type (*.tromml)
#   /usr/share/doc/tromml/                 copyright and changelog
# These install rules belong to the component "deb" only, so a plain `cmake --install`
# keeps the layout of install.cmake.
set(TROMML_PACKAGE_MAINTAINER "Tromml developers <tromml@example.org>" CACHE STRING
  "Maintainer named in the Debian package")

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

install(TARGETS tromml RUNTIME DESTINATION ${deb_program_dir} COMPONENT deb EXCLUDE_FROM_ALL)
install(PROGRAMS ${package_dir}/tromml DESTINATION ${deb_bin} COMPONENT deb EXCLUDE_FROM_ALL)
install(DIRECTORY ${TROMML_RUNTIME_DIR}/ DESTINATION ${deb_data_dir} COMPONENT deb EXCLUDE_FROM_ALL
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(FILES ${PROJECT_SOURCE_DIR}/content/tromml.desktop.in DESTINATION share/applications
  RENAME tromml.desktop COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${TROMML_ICON} DESTINATION share/icons/hicolor/64x64/apps COMPONENT deb EXCLUDE_FROM_ALL)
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
  "and get through the list of levels with three lives."
  ""
  "Tromml plays with the keyboard and the mouse, or with a gamepad. It runs full"
  "screen (or in a window) at 1024 x 768 pixels, sharply scaled to the desktop,"
  "and plays from a copy of its data in each player's home, so levels and the"
  "menu's colours can be changed without touching the installed game.")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};tromml;deb;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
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
include(CPack)
