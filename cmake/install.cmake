# `make install` (cmake --install with PREFIX and DESTDIR): the two programs, the demo title
# under share/corvid/demo (where an installed corvid finds it), the desktop entry, the icon,
# the AppStream metadata and the man pages, which scdoc makes at build time from doc/.
include(GNUInstallDirs)
find_program(SCDOC scdoc REQUIRED)

set(man_pages)
foreach(page corvid.6 cvdtool.1)
  set(out ${PROJECT_BINARY_DIR}/man/${page})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${SCDOC} < ${PROJECT_SOURCE_DIR}/doc/${page}.scd > ${out}
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/${page}.scd
    COMMENT "Man page ${page}")
  list(APPEND man_pages ${out})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
# The install test installs the man pages with everything else.
if(TARGET corvid_tests_tools)
  add_dependencies(corvid_tests_tools man_pages)
endif()

install(TARGETS corvid cvdtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/corvid/demo
        FILES_MATCHING PATTERN "*.cvd")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.corvid.Corvid.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.corvid.Corvid.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.corvid.Corvid.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_BINARY_DIR}/man/corvid.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_BINARY_DIR}/man/cvdtool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
