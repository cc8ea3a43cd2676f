# What `cmake --install` puts on a Linux system, and the Debian package made of it
# (`cpack -G DEB`). Included from the top CMakeLists.txt once every program target exists.
#
#   bin/korvel-vireo                                  the program
#   bin/korvel-vireo-help                             its help viewer, which it finds beside it
#   share/korvel-vireo/Aide Korvel Tessaro.chm        its help file, in its working directory
#   share/applications/<app id>.desktop               the desktop menu entry
#   share/metainfo/<app id>.metainfo.xml              what software centres show
#   share/icons/hicolor/<size>/apps/<app id>.png|svg  the program's icon, 16 to 256 pixels
include(GNUInstallDirs)

set(kv_data_dir ${CMAKE_INSTALL_DATADIR}/korvel-vireo)
set(kv_packaging ${CMAKE_CURRENT_LIST_DIR}/linux)
set(kv_installed ${CMAKE_BINARY_DIR}/installed)

install(TARGETS korvel-vireo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The help viewer is a program of its own, started from beside the explorer.
if(TARGET korvel-vireo-help)
    install(TARGETS korvel-vireo-help RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES "${KV_HELP_FILE}" DESTINATION ${kv_data_dir})

# The menu entry names the installed program and data folder, whose prefix is known only when
# installing (cpack installs into /usr whatever the build was configured with).
install(CODE "
    set(KV_APP_ID \"${KV_APP_ID}\")
    set(KV_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/korvel-vireo\")
    set(KV_INSTALLED_DATA_DIR \"\${CMAKE_INSTALL_PREFIX}/${kv_data_dir}\")
    configure_file(\"${kv_packaging}/korvel-vireo.desktop.in\"
                   \"${kv_installed}/${KV_APP_ID}.desktop\" @ONLY)
")
install(FILES ${kv_installed}/${KV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The release day of the software centre is the build date's UTC day.
set(kv_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${KV_BUILD_DATE})
string(TIMESTAMP KV_BUILD_DAY "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${kv_saved_epoch}")
configure_file(${kv_packaging}/korvel-vireo.metainfo.xml.in
               ${kv_installed}/${KV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${kv_installed}/${KV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(kv_icon_sizes 16 22 24 32 48 64 128 256)
foreach(size ${kv_icon_sizes})
    install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${KV_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/art/app/korvel-vireo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KV_APP_ID}.svg)

# ---- The Debian package ------------------------------------------------------------------
set(CPACK_PACKAGE_NAME korvel-vireo)
set(CPACK_PACKAGE_VENDOR "${KV_MAKER_NAME}")
set(CPACK_PACKAGE_CONTACT "${KV_MAKER_NAME} <${KV_SUPPORT_MAIL_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Explorateur des sauvegardes de Korvel Tessaro")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvel Vireo ouvre un profil de sauvegarde de Korvel Tessaro et montre, côte à côte, le dossier de ses sauvegardes et vos documents : copier, déplacer, renommer, envoyer à la corbeille.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KV_WEBSITE_ADDRESS}")
# The libraries the program links come from dpkg-shlibdeps; these are what it loads or reads
# by name: the interface's faces, Qt's X11 platform plugin and French texts, the icon theme
# that gives files and folders their pictures.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, fonts-liberation, fonts-noto-color-emoji, qt6-qpa-plugins, qt6-translations-l10n, adwaita-icon-theme")
# The interface's faces satisfy fontconfig's own need of a font, which then installs no DejaVu:
# without it, the generic sans-serif (the help pages' fallback) resolves to Liberation Mono.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, shared-mime-info, xdg-user-dirs")
include(CPack)
