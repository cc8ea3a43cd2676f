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
file(MAKE_DIRECTORY "${KV_DEMO_DIR}/Korvel Data/Quenlid")
file(WRITE "${KV_DEMO_DIR}/Korvel Data/Quenlid/Poste principal.ini"
     "Poste principal - sauvegarde hebdomadaire\n${kv_demo_week}\n[Planification]\nJour=Vendredi\nHeure=18:30\n")
file(WRITE "${KV_DEMO_DIR}/Korvel Data/Quenlid/Photos.ini"
     "Photos de famille\r\n${kv_demo_photos}\r\n[Options]\r\nCompression=0\r\n")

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

set(KV_HELP_FILE "${CMAKE_SOURCE_DIR}/resources/Aide Korvel Tessaro.chm")
add_custom_target(demo_help ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${KV_HELP_FILE}" "${KV_DEMO_DIR}/Aide Korvel Tessaro.chm"
    COMMENT "Copying the help file into the demo working directory")
if(NOT EXISTS "${KV_HELP_FILE}")
    set_target_properties(demo_help PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
