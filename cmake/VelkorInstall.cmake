# Installed layout: the tools in bin/, their data in share/velkor/ (where they
# look beside themselves: ../share/velkor/devices.ini, ../share/velkor/firmware/),
# and what a desktop expects of a program: menu and autostart entries, icons,
# the software centre's entry, udev rules, man pages and shell completion.
include(GNUInstallDirs)

# The date of the release named by the project's version, for the software
# centre's entry.
set(VELKOR_RELEASE_DATE 2026-12-13)
# udev reads rules from <prefix>/lib/udev/rules.d only for the /usr prefix; for
# another prefix copy the file to /etc/udev/rules.d.
set(VELKOR_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
    "Where the udev rules are installed (relative to the prefix)")

if(TARGET velkor)
  install(TARGETS velkor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS velkorctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/devices.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/velkor)
# Vendor firmware images (Intel HEX files named as the vendor names them) go
# here; none is shipped.
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/velkor/firmware)

# The udev rules are what the built tool prints for devices.ini; the entries
# that name devices are filled in from the same rules in the same step.
set(generated ${CMAKE_BINARY_DIR}/generated)
set(udev_rules ${generated}/70-velkor.rules)
set(metainfo ${generated}/com.velkor.velkor.metainfo.xml)
set(VELKOR_DEB_POSTINST ${generated}/deb/postinst)
set(VELKOR_DEB_POSTRM ${generated}/deb/postrm)
set(templates
    ${PROJECT_SOURCE_DIR}/data/desktop/com.velkor.velkor.metainfo.xml.in ${metainfo}
    ${PROJECT_SOURCE_DIR}/packaging/deb/postinst.in ${VELKOR_DEB_POSTINST}
    ${PROJECT_SOURCE_DIR}/packaging/deb/postrm.in ${VELKOR_DEB_POSTRM})
set(template_inputs ${templates})
list(FILTER template_inputs INCLUDE REGEX "\\.in$")
add_custom_command(
  OUTPUT ${udev_rules} ${metainfo} ${VELKOR_DEB_POSTINST} ${VELKOR_DEB_POSTRM}
  COMMAND ${CMAKE_COMMAND} -DVELKORCTL=$<TARGET_FILE:velkorctl>
          -DDEVICES_FILE=${PROJECT_SOURCE_DIR}/data/devices.ini -DRULES=${udev_rules}
          "-DTEMPLATES=${templates}" -DPROJECT_VERSION=${PROJECT_VERSION}
          -DVELKOR_RELEASE_DATE=${VELKOR_RELEASE_DATE}
          -P ${PROJECT_SOURCE_DIR}/cmake/WriteUdevRules.cmake
  DEPENDS velkorctl ${PROJECT_SOURCE_DIR}/data/devices.ini
          ${PROJECT_SOURCE_DIR}/cmake/WriteUdevRules.cmake ${template_inputs}
  COMMENT "Writing the udev rules and the entries that name the devices"
  VERBATIM)
add_custom_target(udev_rules ALL DEPENDS ${udev_rules} ${metainfo} ${VELKOR_DEB_POSTINST}
                                         ${VELKOR_DEB_POSTRM})

install(FILES ${udev_rules} DESTINATION ${VELKOR_UDEV_RULES_DIR})
# The man pages carry the version and the release date; they are installed
# compressed, as Debian keeps them (gzip -n: no name or time in the header,
# so the same page gives the same file).
set(man_pages "")
foreach(page velkor velkorctl)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page}.1.in ${generated}/man/${page}.1 @ONLY)
  add_custom_command(
    OUTPUT ${generated}/man/${page}.1.gz
    COMMAND gzip -9 -n -k -f ${generated}/man/${page}.1
    DEPENDS ${generated}/man/${page}.1
    VERBATIM)
  list(APPEND man_pages ${generated}/man/${page}.1.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${generated}/man/velkorctl.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/velkorctl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The tray program's parts: the generated skin set, the tray pictures beside
# it, the desktop icons, the menu entry and the start at login (hidden until a
# device arrives).
if(TARGET velkor)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/skins/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velkor/skins)
  install(FILES ${CMAKE_BINARY_DIR}/Icon.ico ${CMAKE_BINARY_DIR}/IconUnplug.ico
          DESTINATION ${CMAKE_INSTALL_DATADIR}/velkor)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/velkor.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${generated}/man/velkor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # Desktops look for autostart entries in /etc/xdg/autostart, outside a /usr
  # prefix. The folder is chosen when installing, so a package (installed
  # with the prefix /usr under DESTDIR) gets /etc whatever the build tree was
  # configured with, and any other prefix keeps it under itself. file(INSTALL)
  # puts DESTDIR in front by itself.
  set(autostart_entry ${PROJECT_SOURCE_DIR}/data/desktop/velkor-autostart.desktop)
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      set(velkor_autostart_dir /etc/xdg/autostart)
    else()
      set(velkor_autostart_dir \${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart)
    endif()
    file(INSTALL DESTINATION \"\${velkor_autostart_dir}\" TYPE FILE
         RENAME velkor.desktop FILES \"${autostart_entry}\")")
endif()
