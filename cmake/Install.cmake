# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where (GNU install folders), and the Debian package.
# The programs find share/kavro relative to their own folder, so any prefix works.

set(kavro_app_id org.kavro.Kavro)
set(kavro_desktop ${PROJECT_SOURCE_DIR}/data/desktop)
set(kavro_sharedir ${CMAKE_INSTALL_DATADIR}/kavro)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/manual/ DESTINATION ${kavro_sharedir}/manual)
install(FILES ${PROJECT_SOURCE_DIR}/src/platform/messages.txt DESTINATION ${kavro_sharedir})
install(FILES ${PROJECT_SOURCE_DIR}/data/library/symbols.txt DESTINATION ${kavro_sharedir}/library)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/platform/gui/icons/ DESTINATION ${kavro_sharedir}/icons
        FILES_MATCHING PATTERN "*.svg")

# Desktop integration (freedesktop.org): menu entries, file types, thumbnails, software centres.
# The viewer's name sorts after the editor's: without a user's choice, desktops take the first
# program listed for a type, and that should be the editor.
install(FILES ${kavro_desktop}/${kavro_app_id}.desktop ${kavro_desktop}/org.kavro.KavroViewer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kavro_desktop}/kavro-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME kavro.xml)
install(FILES ${kavro_desktop}/kavro.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
configure_file(${kavro_desktop}/${kavro_app_id}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${kavro_app_id}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${kavro_app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(kavro_hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${kavro_desktop}/icons/${kavro_app_id}.svg DESTINATION ${kavro_hicolor}/scalable/apps)
file(GLOB kavro_mime_icons ${kavro_desktop}/icons/application-x-kavro-*.svg)
install(FILES ${kavro_mime_icons} DESTINATION ${kavro_hicolor}/scalable/mimetypes)
# Fixed sizes for desktops that do not scale SVG icons.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
    set(kavro_pngs)
    foreach(size 16 22 24 32 48 64 128 256)
        set(png ${CMAKE_BINARY_DIR}/desktop/icons/${size}/${kavro_app_id}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop/icons/${size}
            COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
                    ${kavro_desktop}/icons/${kavro_app_id}.svg
            DEPENDS ${kavro_desktop}/icons/${kavro_app_id}.svg VERBATIM)
        list(APPEND kavro_pngs ${png})
        install(FILES ${png} DESTINATION ${kavro_hicolor}/${size}x${size}/apps)
    endforeach()
    add_custom_target(kavro_icons ALL DEPENDS ${kavro_pngs})
else()
    message(WARNING "rsvg-convert (librsvg2-bin) is missing: no PNG application icons")
endif()

# Manual pages from their text sources in doc/man, compressed as Debian wants them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(kavro_manpages)
foreach(page kavro kavro-viewer kavro-cli)
    set(source ${PROJECT_SOURCE_DIR}/doc/man/${page}.1.txt)
    set(target ${CMAKE_BINARY_DIR}/man/man1/${page}.1.gz)
    add_custom_command(OUTPUT ${target}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man/man1
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/make_manpage.py ${source}
                ${target} ${PROJECT_VERSION}
        DEPENDS ${source} ${PROJECT_SOURCE_DIR}/tools/make_manpage.py VERBATIM)
    list(APPEND kavro_manpages ${target})
endforeach()
add_custom_target(kavro_manpages ALL DEPENDS ${kavro_manpages})
install(FILES ${kavro_manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/data/completion/kavro-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
