/*
 * Turns a byte count and a time stamp into the French texts of the list's columns.
 */
#include "platform/filelist/display_text.h"

#include <QDateTime>
#include <QLocale>
#include <array>

namespace platform::filelist {

QString SizeText(std::int64_t bytes) {
    if (bytes < 1024) {
        return QString::number(bytes) +
               (bytes <= 1 ? QStringLiteral(" octet") : QStringLiteral(" octets"));
    }
    static constexpr std::array<const char*, 5> kUnits = {"Ko", "Mo", "Go", "To", "Po"};
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    // Stops at the last unit, so still larger sizes stay in Po. 5242880 bytes give 5120, then 5,
    // shown as "5 Mo".
    while (value >= 1023.95 && unit + 1 < kUnits.size()) {
        value /= 1024.0;
        ++unit;
    }
    static const QLocale french(QLocale::French, QLocale::France);
    // One decimal while it tells something (3,4 Mo), none from 10 up (12 Ko), as the shell does.
    QString number = value < 9.95 ? french.toString(value, 'f', 1) : french.toString(value, 'f', 0);
    // 2048 bytes come out as "2,0" and are cut to "2 Ko", while 1536 keep "1,5 Ko".
    if (number.endsWith(QStringLiteral(",0"))) {
        number.chop(2);
    }
    // From 1000 up the locale groups digits; without the separator 1000 Ko reads "1000 Ko".
    number.remove(french.groupSeparator());
    return number + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
}

QString ModifiedText(std::int64_t secondsSinceEpoch) {
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch)
        .toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

}  // namespace platform::filelist
