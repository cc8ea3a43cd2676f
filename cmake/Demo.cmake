# A ready working directory for a first run: build/demo holds two backup profiles in
# "Korvel Data/Quenlid/", the backups they name and the help file.
set(KV_DEMO_DIR ${CMAKE_BINARY_DIR}/demo)
set(KV_DEMO_BACKUPS ${KV_DEMO_DIR}/Sauvegardes)

function(kv_demo_file relative content)
    if(NOT EXISTS "${KV_DEMO_BACKUPS}/${relative}")
        file(WRITE "${KV_DEMO_BACKUPS}/${relative}" "${content}")
    endif()
endfunction()

set(kv_demo_week "${KV_DEMO_BACKUPS}/Poste principal - hebdomadaire/")
set(kv_demo_photos "${KV_DEMO_BACKUPS}/Photos de famille/")
if(WIN32)
    # The profiles name their backups as Windows paths: by default where Wine sees this build
    # folder (its Z: drive is the Unix root); for a Windows computer, the folder the demo is
    # copied to there.
    string(REPLACE "/" "\\" kv_demo_here "Z:${KV_DEMO_DIR}")
    set(KV_WINDOWS_DEMO_FOLDER "${kv_demo_here}" CACHE STRING
        "The Windows path the demo working directory is used at")
    set(kv_demo_week "${KV_WINDOWS_DEMO_FOLDER}\\Sauvegardes\\Poste principal - hebdomadaire\\")
    set(kv_demo_photos "${KV_WINDOWS_DEMO_FOLDER}\\Sauvegardes\\Photos de famille\\")
endif()
# kv_demo_profiles(<profile folder> <weekly backups folder> <photos folder>): the two sample
# profiles, naming their backups as given (the Windows packages write them for where they
# install the demo).
function(kv_demo_profiles folder week photos)
    file(MAKE_DIRECTORY "${folder}")
    file(WRITE "${folder}/Poste principal.ini"
         "Poste principal - sauvegarde hebdomadaire\n${week}\n[Planification]\nJour=Vendredi\nHeure=18:30\n")
    file(WRITE "${folder}/Photos.ini"
         "Photos de famille\r\n${photos}\r\n[Options]\r\nCompression=0\r\n")
endfunction()
kv_demo_profiles("${KV_DEMO_DIR}/Korvel Data/Quenlid" "${kv_demo_week}" "${kv_demo_photos}")

foreach(day 2024-06-14 2024-06-21 2024-06-28 2024-07-05 2024-07-12)
    set(root "Poste principal - hebdomadaire/Sauvegarde du ${day}")
    kv_demo_file("${root}/Documents/Factures/Facture EDF ${day}.txt" "Facture d'électricité du ${day}\nMontant : 84,20 €\n")
    kv_demo_file("${root}/Documents/Factures/Assurance habitation.txt" "Échéancier annuel\n")
    kv_demo_file("${root}/Documents/Courriers/Lettre au syndic.txt" "Madame, Monsieur,\n\nJe vous prie de bien vouloir...\n")
    kv_demo_file("${root}/Documents/Budget familial.csv" "Mois;Recettes;Dépenses\nJanvier;2400;2210\nFévrier;2400;2180\n")
    kv_demo_file("${root}/Documents/Liste de courses.txt" "Pain\nLait\nCafé\n")
    kv_demo_file("${root}/Bureau/Notes de réunion.md" "# Réunion du ${day}\n\n- point budget\n- planning d'été\n")
    kv_demo_file("${root}/Bureau/Raccourcis.txt" "Sauvegarde hebdomadaire, voir Korvel Tessaro.\n")
    kv_demo_file("${root}/Musique/Playlist été.m3u" "#EXTM3U\n")
    kv_demo_file("${root}/journal-sauvegarde.log" "${day} 18:30:00 Début de la sauvegarde\n${day} 18:42:17 Fin : 1 284 fichiers copiés\n")
endforeach()
kv_demo_file("Poste principal - hebdomadaire/Lisez-moi.txt" "Sauvegardes hebdomadaires du poste principal.\n")
foreach(album "Vacances en Bretagne 2023" "Anniversaire de Léa" "Noël 2023")
    foreach(n 001 002 003 004)
        kv_demo_file("Photos de famille/${album}/IMG_${n}.jpg" "JPEG placeholder ${album} ${n}\n")
    endforeach()
endforeach()
kv_demo_file("Photos de famille/Index des albums.txt" "Vacances, anniversaires, fêtes.\n")

# The help file, compiled from docs/help with the web and mail addresses of the build settings
# in its pages, as the About window shows them.
find_program(KV_CHMCMD chmcmd)
if(NOT KV_CHMCMD)
    message(FATAL_ERROR "chmcmd compiles the help file: install fp-utils (tools/setup.sh does)")
endif()
set(KV_HELP_FILE "${CMAKE_BINARY_DIR}/help/Aide Korvel Tessaro.chm")
file(GLOB_RECURSE kv_help_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/help/*)
# Rewritten only when an address changes, which then compiles the help file again.
set(kv_help_addresses ${CMAKE_BINARY_DIR}/help/addresses.txt)
file(CONFIGURE OUTPUT ${kv_help_addresses}
     CONTENT "${KV_WEBSITE_ADDRESS}\n${KV_WEBSITE_LINK_TEXT}\n${KV_SUPPORT_MAIL_ADDRESS}\n")
add_custom_command(OUTPUT "${KV_HELP_FILE}"
    COMMAND sh ${CMAKE_SOURCE_DIR}/tools/build_help.sh "${KV_HELP_FILE}" "${KV_WEBSITE_ADDRESS}"
            "${KV_WEBSITE_LINK_TEXT}" "${KV_SUPPORT_MAIL_ADDRESS}"
    DEPENDS ${kv_help_sources} ${CMAKE_SOURCE_DIR}/tools/build_help.sh ${kv_help_addresses}
    COMMENT "Compiling the help file"
    VERBATIM)
add_custom_target(help_file ALL DEPENDS "${KV_HELP_FILE}")

add_custom_command(OUTPUT "${KV_DEMO_DIR}/Aide Korvel Tessaro.chm"
    COMMAND ${CMAKE_COMMAND} -E copy "${KV_HELP_FILE}" "${KV_DEMO_DIR}/Aide Korvel Tessaro.chm"
    DEPENDS "${KV_HELP_FILE}"
    COMMENT "Copying the help file into the demo working directory"
    VERBATIM)
add_custom_target(demo_help ALL DEPENDS "${KV_DEMO_DIR}/Aide Korvel Tessaro.chm")
