# What the Windows packages need from the build, for tools/package-windows.sh: the demo's
# profiles written for where each package puts the demo, the portable archive's LISEZMOI.txt,
# and the build's values (version, maker, addresses) in build-windows/packaging/package.env.
# Included from the top CMakeLists.txt after cmake/Demo.cmake.
#
#   the installer (MSI)   program and help file in "Program Files\Korvel Vireo\", the demo
#                         working directory in "<ProgramData>\Korvel Vireo\"
#   the archive (.zip)    "Korvel Vireo\" with the program, the help file and "demo\", meant to
#                         be extracted at C:\ (see LISEZMOI.txt)
set(kv_package_dir ${CMAKE_BINARY_DIR}/packaging)

# Never change it: Windows Installer knows the program's releases by it, so that each one
# replaces the one before.
set(KV_MSI_UPGRADE_CODE "F9CF1B56-EF8F-49AD-810C-94A79DEEE4F0")
# The installer's demo folder: the profiles name it, the installer's KVDATAFOLDER defaults to
# it ("[CommonAppDataFolder]Korvel Vireo\" in korvel-vireo.wxs).
set(KV_MSI_DEMO_FOLDER "C:\\ProgramData\\Korvel Vireo")
set(KV_ZIP_DEMO_FOLDER "C:\\Korvel Vireo\\demo")

foreach(package msi zip)
    string(TOUPPER ${package} kind)
    set(backups "${KV_${kind}_DEMO_FOLDER}\\Sauvegardes")
    kv_demo_profiles("${kv_package_dir}/${package}-profiles"
                     "${backups}\\Poste principal - hebdomadaire\\" "${backups}\\Photos de famille\\")
endforeach()

# Notepad reads UTF-8 with its byte order mark on every Windows; lines end in CR LF.
file(READ ${CMAKE_CURRENT_LIST_DIR}/LISEZMOI.txt kv_readme)
string(ASCII 239 187 191 kv_byte_order_mark)
file(CONFIGURE OUTPUT ${kv_package_dir}/LISEZMOI.txt CONTENT "${kv_byte_order_mark}${kv_readme}"
     @ONLY NEWLINE_STYLE CRLF)

file(CONFIGURE OUTPUT ${kv_package_dir}/package.env CONTENT
"version=${PROJECT_VERSION}
upgrade_code=${KV_MSI_UPGRADE_CODE}
maker=${KV_MAKER_NAME}
website=${KV_WEBSITE_ADDRESS}
support_mail=${KV_SUPPORT_MAIL_ADDRESS}
msi_demo_folder=${KV_MSI_DEMO_FOLDER}
zip_demo_folder=${KV_ZIP_DEMO_FOLDER}
demo=${KV_DEMO_DIR}
help_file=${KV_HELP_FILE}
")
