# What a Linux desktop and its package tools expect beside the program: the
# AppStream metainfo that software centres read, the manual page, the
# copyright and changelog files of a Debian package, and CPack's DEB
# generator behind `make package` (cpack -G DEB in the build folder).

# The release: its version is the project's; the date goes into the
# metainfo, the manual page and the Debian changelog, so move it with the
# version.
set(TAMSA_RELEASE_DATE 2026-12-17)
set(TAMSA_RELEASE_DATE_RFC2822 "Thu, 17 Dec 2026 00:00:00 +0000")
string(SUBSTRING ${TAMSA_RELEASE_DATE} 0 4 TAMSA_RELEASE_YEAR)

# Where the program lives. The home page is the About window's
# (src/app/maker.h); the repository holds the screenshot that software
# centres show.
set(TAMSA_HOMEPAGE https://example.com/)
set(TAMSA_REPOSITORY_URL https://github.com/belvane-utilities/TamsaReferences)
set(TAMSA_SCREENSHOT_URL ${TAMSA_REPOSITORY_URL}/raw/main/docs/reference-window.png)
set(TAMSA_APPSTREAM_ID io.github.belvane_utilities.TamsaReferences)
# The program's license; packaging/debian/copyright.in carries its text.
set(TAMSA_LICENSE MIT)

if(NOT UNIX OR APPLE)
    return()
endif()

set(TAMSA_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(TAMSA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tamsareferences)

set(CPACK_PACKAGE_NAME tamsareferences)
set(CPACK_PACKAGE_VENDOR "Belvane Utilities")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Belvane Utilities <tamsa@example.com>")

# The metainfo carries the id software centres know the program by.
set(TAMSA_METAINFO ${TAMSA_PACKAGING_DIR}/${TAMSA_APPSTREAM_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/resources/tamsareferences.metainfo.xml.in ${TAMSA_METAINFO}
    @ONLY)
install(FILES ${TAMSA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go in compressed, as Debian keeps them;
# gzip -n leaves out the name and the time, so the same sources give the
# same bytes.
find_program(TAMSA_GZIP gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/docs/tamsareferences.1.in
    ${TAMSA_PACKAGING_DIR}/man/tamsareferences.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
    ${TAMSA_PACKAGING_DIR}/doc/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in
    ${TAMSA_PACKAGING_DIR}/doc/copyright @ONLY)
set(TAMSA_COMPRESSED)
foreach(file man/tamsareferences.1 doc/changelog)
    add_custom_command(OUTPUT ${TAMSA_PACKAGING_DIR}/${file}.gz
        COMMAND ${TAMSA_GZIP} -9 -n -k -f ${TAMSA_PACKAGING_DIR}/${file}
        DEPENDS ${TAMSA_PACKAGING_DIR}/${file}
        COMMENT "Compressing ${file}"
        VERBATIM)
    list(APPEND TAMSA_COMPRESSED ${TAMSA_PACKAGING_DIR}/${file}.gz)
endforeach()
add_custom_target(tamsa_packaging_docs ALL DEPENDS ${TAMSA_COMPRESSED})
install(FILES ${TAMSA_PACKAGING_DIR}/man/tamsareferences.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TAMSA_PACKAGING_DIR}/doc/copyright ${TAMSA_PACKAGING_DIR}/doc/changelog.gz
    DESTINATION ${TAMSA_DOC_DIR})

# Syntax files for the editors people write RoboBASIC in, where each editor
# looks for its system-wide ones: KSyntaxHighlighting's folder (Kate, KWrite,
# KDevelop, Qt Creator), Vim's and Neovim's site folders (syntax, filetype
# detection and the look-up on K), and Geany's filetype definitions.
set(TAMSA_EDITORS_DIR ${PROJECT_SOURCE_DIR}/packaging/editors)
install(FILES ${TAMSA_EDITORS_DIR}/ksyntaxhighlighting/robobasic.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/org.kde.syntax-highlighting/syntax)
foreach(site vim/vimfiles nvim/site)
    foreach(kind syntax ftdetect ftplugin)
        install(FILES ${TAMSA_EDITORS_DIR}/vim/${kind}/robobasic.vim
            DESTINATION ${CMAKE_INSTALL_DATADIR}/${site}/${kind})
    endforeach()
endforeach()
install(FILES ${TAMSA_EDITORS_DIR}/geany/filetypes.RoboBASIC.conf
    DESTINATION ${CMAKE_INSTALL_DATADIR}/geany/filedefs)

# The Debian package. Its dependencies are read off the program by
# dpkg-shlibdeps (the Qt 6 and SQLite runtime packages); the Japanese
# reference reads best with the Noto CJK fonts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "RoboBASIC command reference browser and editor")
# The summary is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "TamsaReferences is a desktop reference browser and editor for the command
set of RoboBASIC, the programming language of the MR-C3000 and MR-C2000
robot controllers. It keeps one record per command (name, classification,
abstract, the controller families that have it, syntax, explanation,
example), searches the commands as you type, shows the selected command as a
formatted reference page, and lets you add, edit and delete commands.
.
It ships a Japanese reference of the whole language, which the first run
copies into an SQLite database file in the user's Documents folder, and the
Japanese and English references as PDF files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAMSA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PDFs the program writes need a Japanese font whose character map gives
# their text layer the kanji as written (Noto CJK gives Kangxi radicals for
# some); the libraries come from dpkg-shlibdeps, these are added to them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-vlgothic | fonts-droid-fallback")
# Qt's own translations: the file dialog and the message-box buttons in the
# language the program speaks.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
