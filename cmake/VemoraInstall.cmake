# What an installation holds: the three programs; the desktop entry, the MIME type of backup
# files, the hicolor icons and the software-centre metadata; the manual pages (written at build
# time, vemora-admin's command list from the tool itself), the copyright file and the changelog
# of this version. CPack makes the Debian package from these rules (scripts/package.sh).
include(GNUInstallDirs)
set(res ${PROJECT_SOURCE_DIR}/resources)
set(metainfo_id ro.vemora.vemora)

install(TARGETS vemora vemora-admin vemora-sql RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${res}/freedesktop/vemora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${res}/freedesktop/vemora-slr.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${res}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
set(out ${CMAKE_BINARY_DIR}/install)
configure_file(${res}/freedesktop/${metainfo_id}.metainfo.xml.in ${out}/${metainfo_id}.metainfo.xml
  @ONLY)
install(FILES ${out}/${metainfo_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

execute_process(COMMAND date -u -R -d "${VEMORA_RELEASE_DATE}" OUTPUT_VARIABLE VEMORA_RELEASE_TIME
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# vemora_compressed_document(TEMPLATE OUTPUT [TOOL]): OUTPUT written at build time from TEMPLATE
# by cmake/CompressedDocument.cmake; TOOL (vemora-admin) lends its command list.
function(vemora_compressed_document template output)
  set(tool ${ARGN})
  set(admin "")
  if(tool)
    set(admin -DADMIN=$<TARGET_FILE:${tool}>)
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${template} -DOUTPUT=${output}
      -DPROJECT_VERSION=${PROJECT_VERSION} -DVEMORA_RELEASE_DATE=${VEMORA_RELEASE_DATE}
      -DVEMORA_RELEASE_TIME=${VEMORA_RELEASE_TIME} -DVEMORA_CONTACT=${VEMORA_CONTACT} ${admin}
      -P ${PROJECT_SOURCE_DIR}/cmake/CompressedDocument.cmake
    DEPENDS ${template} ${PROJECT_SOURCE_DIR}/cmake/CompressedDocument.cmake ${tool}
    COMMENT "Writing ${output}" VERBATIM)
endfunction()

vemora_compressed_document(${res}/man/vemora.1.in ${out}/man/vemora.1.gz)
vemora_compressed_document(${res}/man/vemora-admin.1.in ${out}/man/vemora-admin.1.gz vemora-admin)
vemora_compressed_document(${res}/man/vemora-sql.1.in ${out}/man/vemora-sql.1.gz)
vemora_compressed_document(${res}/debian/changelog.in ${out}/changelog.gz)
set(manuals ${out}/man/vemora.1.gz ${out}/man/vemora-admin.1.gz ${out}/man/vemora-sql.1.gz)
add_custom_target(vemora_package_documents ALL DEPENDS ${manuals} ${out}/changelog.gz)
install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's own documents, under its name whatever the project's is.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/vemora)
configure_file(${res}/debian/copyright.in ${out}/copyright @ONLY)
install(FILES ${out}/copyright ${out}/changelog.gz DESTINATION ${docdir})
