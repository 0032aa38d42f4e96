# What `cmake --install` puts where Debian expects it, and the Debian package
# that CPack builds from the same rules (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

# The program and the tools (under names of their own on the PATH).
install(TARGETS tessary RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS $<TARGET_FILE:assetgen> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tessary-assetgen)
install(PROGRAMS $<TARGET_FILE:capture> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tessary-capture)

# The data: the committed shaders and every file the generators wrote into the
# build tree's data folder, by name, so nothing else that may lie there is
# taken. tessary finds them at <prefix>/share/tessary/data from <prefix>/bin.
get_property(tessary_content GLOBAL PROPERTY TESSARY_CONTENT_FILES)
list(TRANSFORM tessary_content PREPEND ${TESSARY_DATA_DIR}/)
install(FILES ${tessary_shader_sources} ${tessary_content} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessary/data)

# The desktop: a menu entry, its icon (drawn by assetgen with the other
# pictures) and the manual page.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tessary.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TESSARY_DATA_DIR}/tessary-icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME tessary.png)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tessary.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VENDOR "Tessary")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual demo")
set(CPACK_PACKAGE_DESCRIPTION
    "A 136-second scripted show of six animated 3D sections in step with its soundtrack, after a small start-up dialog. Needs OpenGL 4.5.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tessary maintainers <maintainers@tessary.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link decide the dependencies; the GL
# driver is loaded at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri | libgl1, libegl1")
include(CPack)
