# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `scripts/package` configures a release build and runs cpack.

set(kavro_maintainer "Kavro developers <maintainers@users.noreply.c-seed-df42bbef.example>")

# Debian wants the copyright and a compressed changelog in /usr/share/doc/<package>.
execute_process(COMMAND date -u -R -d "${KAVRO_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE kavro_changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
               @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
    COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/debian/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(kavro_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kavro)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavro)
set(CPACK_PACKAGE_VENDOR "Kavro developers")
set(CPACK_PACKAGE_CONTACT "${kavro_maintainer}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for electrical and technical schematics")
set(CPACK_PACKAGE_DESCRIPTION
    "Kavro draws electrical and technical schematics on the sheets of a
document, places components from a library, numbers them, derives parts
lists and relay contact cross references, draws a title block behind
every sheet, prints and exports.
.
The package holds the editor (kavro), a viewer that opens, shows, prints
and searches drawings without changing them (kavro-viewer), and a
command-line tool that inspects, checks, converts and exports them
(kavro-cli).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${kavro_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the binaries (dpkg-shlibdeps); the renderer resolves "Arial" to Liberation
# Sans, and Qt's window system and offscreen plugins come in their own package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-qpa-plugins")
# xdg-open for the manual; `mimetype` lets xdg-mime read the file types outside a desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libfile-mimeinfo-perl")
include(CPack)
