# The Debian package (cpack -G DEB): both programs in /usr/bin, the manual in
# /usr/share/zoruravuv, the icon and the desktop entry in their standard places. dpkg-shlibdeps
# computes the libraries the programs link; what they load otherwise is listed by hand: the
# fonts the window asks for by name and Qt's own Japanese texts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zoruravuv)
set(CPACK_PACKAGE_VENDOR Zoruravuv)
set(CPACK_PACKAGE_CONTACT "Zoruravuv <author@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pachislot machine simulator")
set(CPACK_PACKAGE_DESCRIPTION
    "Plays one pachislot machine game by game, exactly as its lottery tables and\n\
its random generator dictate, and shows the runs: summary, per-game and bonus\n\
lists, tables, pie charts and slump graphs. Runs are saved to and opened from\n\
.hbx files. The command-line tool zoruravuv-sim plays runs into files and\n\
summarises them without the window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.com/pelgra/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)

# Where an installation puts every file, and a valid desktop entry, checked by the tests.
set(installed_files bin/zoruravuv-sim)
if(ZORURAVUV_GUI)
    list(APPEND installed_files bin/zoruravuv share/zoruravuv/hobrin.html
        share/applications/zoruravuv.desktop share/icons/hicolor/256x256/apps/zoruravuv.png)
endif()
string(REPLACE ";" "|" installed_files "${installed_files}")
add_test(NAME install_layout COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -DPREFIX=${PROJECT_BINARY_DIR}/install-layout-check -DEXPECTED=${installed_files}
    -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstall.cmake)

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(ZORURAVUV_GUI AND DESKTOP_FILE_VALIDATE)
    add_test(NAME desktop_entry COMMAND ${DESKTOP_FILE_VALIDATE}
        ${PROJECT_SOURCE_DIR}/app/zoruravuv.desktop)
endif()
