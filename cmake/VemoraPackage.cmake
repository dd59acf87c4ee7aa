# The Debian package of the install rules (cmake/VemoraInstall.cmake), made by
# `cpack --config CPackConfig.cmake` in the build folder: vemora_VERSION_amd64.deb, programs
# stripped, dependencies found from the libraries the programs link. The desktop's caches of
# entries, MIME types and icons are refreshed by the triggers of the packages that own them,
# so the package needs no scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vemora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vemora)
set(CPACK_PACKAGE_CONTACT ${VEMORA_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paperwork of employment contracts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Vemora keeps the paperwork of employment for an employer or an accounting
office: employer units, their employees, individual employment contracts and
the acts issued under them, the documents and reports written from them, with
an action log of every change and backups of the whole database into one file.
.
The package holds the desktop program vemora and the command-line tools
vemora-admin (upkeep of a database folder) and vemora-sql (statements over
its dBASE tables).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VEMORA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (file dialogs, standard buttons) in Romanian; a keyring to keep the online
# register's password in (without one it is asked at each send).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, gnome-keyring")
include(CPack)
