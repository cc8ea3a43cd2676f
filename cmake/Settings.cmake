# Values the maker supplies at build time (the About window and the main status bar).
# The defaults are honest placeholders on reserved example domains.
set(KV_WEBSITE_ADDRESS "https://www.example.com/" CACHE STRING "Maker's web address opened by the About window")
set(KV_WEBSITE_LINK_TEXT "example.com" CACHE STRING "Text of the About window's web link")
set(KV_SUPPORT_MAIL_ADDRESS "support@example.com" CACHE STRING "Support mail address")
set(KV_MAKER_NAME "Korvel Systèmes" CACHE STRING "Maker's name, as packages and software centres show it")
set(KV_COPYRIGHT_NOTICE "Korvel Systèmes © 2019-2024" CACHE STRING "Copyright notice of both status bars")
set(KV_THANKS_LINE "Merci à la communauté des développeurs Qt pour leurs outils." CACHE STRING "Line of thanks in the About window")
# The desktop's name for the program once installed (menu entry, icon, software centre): a
# reverse domain name under the maker's domain.
set(KV_APP_ID "com.example.KorvelVireo" CACHE STRING "Application id of the installed program")
# Seconds since 1970-01-01 00:00 UTC; a constant of the build, never the current date.
set(KV_BUILD_DATE "1720828800" CACHE STRING "Build date shown in the About window")

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/src/app/settings.h.in
               ${CMAKE_BINARY_DIR}/generated/app/settings.h @ONLY)
