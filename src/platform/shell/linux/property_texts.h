// The French texts of the properties window's values.
#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>

namespace platform::shell {

// "1 octet", "512 octets", "1,5 Ko (1 536 octets)", up to "To".
QString SizeText(qint64 bytes);
// "3 fichiers, 1 dossier"; "Vide" when both are zero.
QString ContentsText(qint64 files, qint64 folders);
// "samedi 13 juillet 2024 à 14:05:32".
QString DateText(const QDateTime& when);
// "rw-r--r-- (propriétaire : alice, groupe : users)".
QString PermissionsText(const QFileInfo& info);
// "Dossier", or "Fichier (" + the MIME type's description + ")".
QString KindText(const QFileInfo& info);

}  // namespace platform::shell
