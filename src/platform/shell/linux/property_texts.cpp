/*
 * Turns file facts into display text for the properties window. Numbers and dates go through one
 * fixed French locale, so they do not follow the system's language settings. SizeText and
 * ContentsText share Counted for digit grouping and plurals, while PermissionsText builds its
 * letters one bit at a time. The functions keep no state and can be called in any order.
 */
#include "platform/shell/linux/property_texts.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QMimeType>
#include <array>

namespace platform::shell {
namespace {

QLocale French() {
    return QLocale(QLocale::French, QLocale::France);
}

QString Counted(qint64 count, const QString& one, const QString& many) {
    // French takes the singular for zero too: 0 gives "0 octet", 2 gives "2 octets".
    return French().toString(count) + QLatin1Char(' ') + (count <= 1 ? one : many);
}

QChar PermissionLetter(const QFileInfo& info, QFileDevice::Permission bit, char letter) {
    return info.permission(bit) ? QLatin1Char(letter) : QLatin1Char('-');
}

}  // namespace

QString SizeText(qint64 bytes) {
    const QString exact = Counted(bytes, QStringLiteral("octet"), QStringLiteral("octets"));
    static constexpr std::array kUnits{"Ko", "Mo", "Go", "To"};
    if (bytes < 1024) {
        return exact;
    }
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // kUnits starts at "Ko", so one division comes before index 0 applies. 5242880 bytes give 5120
    // here, then one loop step gives 5 with unit 1: "5,0 Mo". The bound on unit stops at "To",
    // where larger values simply keep growing.
    value /= 1024.0;
    while (value >= 1024.0 && unit + 1 < kUnits.size()) {
        value /= 1024.0;
        ++unit;
    }
    return French().toString(value, 'f', 1) + QLatin1Char(' ') + QString::fromLatin1(kUnits[unit]) +
           QStringLiteral(" (") + exact + QLatin1Char(')');
}

QString ContentsText(qint64 files, qint64 folders) {
    if (files == 0 && folders == 0) {
        return QStringLiteral("Vide");
    }
    return Counted(files, QStringLiteral("fichier"), QStringLiteral("fichiers")) +
           QStringLiteral(", ") +
           Counted(folders, QStringLiteral("dossier"), QStringLiteral("dossiers"));
}

QString DateText(const QDateTime& when) {
    return French().toString(when.toLocalTime(), QStringLiteral("dddd d MMMM yyyy 'à' HH:mm:ss"));
}

QString PermissionsText(const QFileInfo& info) {
    QString letters;
    // The Owner flags describe the file's owner; the similar User flags of QFileDevice would
    // describe whoever runs the program.
    letters += PermissionLetter(info, QFileDevice::ReadOwner, 'r');
    letters += PermissionLetter(info, QFileDevice::WriteOwner, 'w');
    letters += PermissionLetter(info, QFileDevice::ExeOwner, 'x');
    letters += PermissionLetter(info, QFileDevice::ReadGroup, 'r');
    letters += PermissionLetter(info, QFileDevice::WriteGroup, 'w');
    letters += PermissionLetter(info, QFileDevice::ExeGroup, 'x');
    letters += PermissionLetter(info, QFileDevice::ReadOther, 'r');
    letters += PermissionLetter(info, QFileDevice::WriteOther, 'w');
    letters += PermissionLetter(info, QFileDevice::ExeOther, 'x');
    return letters + QStringLiteral(" (propriétaire : ") + info.owner() +
           QStringLiteral(", groupe : ") + info.group() + QLatin1Char(')');
}

QString KindText(const QFileInfo& info) {
    if (info.isDir()) {
        return QStringLiteral("Dossier");
    }
    // By default this lookup weighs the file's content as well as its name, so it may read from
    // the file.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    const QString description = type.comment();
    if (description.isEmpty()) {
        return QStringLiteral("Fichier");
    }
    return QStringLiteral("Fichier (") + description + QLatin1Char(')');
}

}  // namespace platform::shell
