# Installation of the programs and the Debian package made from it
# (cpack -G DEB in the build folder). The files of the menu entry install
# from desktop/.
include(GNUInstallDirs)

install(TARGETS litomer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The terminal program, when the build has it.
if(TARGET litomer-cli)
  install(TARGETS litomer-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME litomer)
set(CPACK_PACKAGE_VENDOR "The Litomer team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Russian word tool: anagrams, known letters, patterns, queries")
set(CPACK_PACKAGE_DESCRIPTION
    "Litomer keeps a dictionary of Russian words in one file and answers four
searches over it: anagrams, words holding known letters, words that fit a
pattern with unknown letters, and a combined query on length, position and
count of letter groups. A help for crosswords and word games.")
set(CPACK_PACKAGE_CONTACT "The Litomer team <litomer@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/litomer/litomer)
# The Qt libraries come from dpkg-shlibdeps; the window system plugin is
# loaded at run time, so no library names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The narrow face the window's captions are measured in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
# The Russian dictionary the first start offers to fill the base from.
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", hunspell-ru")
# The package carries the program without its debugging information.
set(CPACK_STRIP_FILES ON)
# Folders rwxr-xr-x whatever the umask of the one who builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
include(CPack)

# The package's copyright file: the program and the grammar data (CC BY-SA).
install(FILES ${PROJECT_SOURCE_DIR}/cmake/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/litomer)

# The package's changelog, as Debian wants it of a native package
# (usr/share/doc/litomer/changelog.gz, compressed without name or time).
configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/doc/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog
  VERBATIM)
add_custom_target(litomer_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/litomer)
