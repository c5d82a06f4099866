# What `cmake --install` puts where:
#   bin/tromml                        the launcher (starts the game in the player's folder over the installed data)
#   libexec/tromml/tromml             the game itself
#   share/tromml/                     the generated data: gui.style and data/ (never the runtime folder)
#   share/applications/tromml.desktop the desktop entry
#   share/icons/hicolor/64x64/apps/tromml.png   the icon, painted by artgen
#   share/mime/packages/tromml.xml    the shared levels' file type (*.tromml), for the desktop
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/launcher.cmake)

set(TROMML_ICON ${CMAKE_BINARY_DIR}/install/tromml.png)
add_custom_command(OUTPUT ${TROMML_ICON}
  COMMAND artgen --icon ${TROMML_ICON}
  DEPENDS artgen
  COMMENT "Painting the game's icon" VERBATIM)
add_custom_target(tromml_icon ALL DEPENDS ${TROMML_ICON})

# The launcher finds the program and the data relative to itself, so the install can move:
# the layout is laid under a made-up root only to take the paths between its folders.
set(install_root /install-root)
tromml_launcher(${CMAKE_BINARY_DIR}/install/tromml ${install_root}/${CMAKE_INSTALL_BINDIR}
  ${install_root}/${CMAKE_INSTALL_DATADIR}/tromml ${install_root}/${CMAKE_INSTALL_LIBEXECDIR}/tromml/tromml)

install(TARGETS tromml RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tromml)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/tromml DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TROMML_GENERATED_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tromml)
install(FILES ${PROJECT_SOURCE_DIR}/content/tromml.desktop.in DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  RENAME tromml.desktop)
install(FILES ${TROMML_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tromml-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME tromml.xml)
