# The Debian package (cpack -G DEB in the build tree, or
# scripts/package-check.sh, which also checks it). Its dependencies are
# computed by dpkg-shlibdeps from the programs' libraries.
set(VELKOR_PACKAGE_MAINTAINER "Velkor device utility developers <velkor@localhost>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velkor)
set(CPACK_PACKAGE_VENDOR Velkor)
set(CPACK_PACKAGE_CONTACT "${VELKOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Set up Velkor keyboards and mice")
set(CPACK_PACKAGE_DESCRIPTION
    "A tray program (velkor) and a command-line tool (velkorctl) for the Velkor\n"
    "family of USB gaming keyboards and mice: profiles, button assignment, macros,\n"
    "lighting, light synchronisation, program-linked profiles and firmware updates.\n"
    "The package's udev rules give the logged-in user access to the devices.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

# Installed with the prefix /usr under DESTDIR, whatever prefix the build tree
# was configured with: the autostart entry then goes to /etc/xdg/autostart.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(control_extra ${VELKOR_DEB_POSTINST} ${VELKOR_DEB_POSTRM})
if(TARGET velkor)
  # A file under /etc belongs to the administrator once installed: dpkg keeps
  # their changes on upgrade and removes it only on purge.
  set(conffiles ${CMAKE_BINARY_DIR}/generated/deb/conffiles)
  file(WRITE ${conffiles} "/etc/xdg/autostart/velkor.desktop\n")
  list(APPEND control_extra ${conffiles})
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${control_extra})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
