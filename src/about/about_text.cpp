#include "about/about_text.h"

#include <QDateTime>

#include "about/about_window.h"
#include "app/settings.h"

namespace vireo {
namespace {

constexpr char16_t kVersionLine[] = u"Korvel Vireo 1.01.06.24\r\r";
constexpr char16_t kSuiteLine[] = u"Est un composant de Korvel Tessaro.\r";
constexpr char16_t kSystemsLine[] = u"Compatible Windows 7 / 8 / 8.1 / 10 et 11\r\r";
// Keeps its own trailing space although the date text brings another: the two spaces before
// "le" are intended.
constexpr char16_t kFreeUseNotice[] =
    u"Ce logiciel est gratuit pour un usage personnel, version compilée : ";
constexpr char16_t kDatePrefix[] = u" le ";
constexpr char16_t kParagraphEnd[] = u"\r\r";
constexpr char16_t kDateFormat[] = u"dd.MM.yyyy";

}  // namespace

QString FormatBuildDate(std::int64_t secondsSince1970) {
    // UTC on both sides: the day must not move with the time zone of the machine showing it.
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC);
    return moment.toString(QString::fromUtf16(kDateFormat));
}

QString AboutText(std::int64_t buildDate) {
    return QString::fromUtf16(kVersionLine) + QString::fromUtf16(kSuiteLine) +
           QString::fromUtf16(kSystemsLine) + QString::fromUtf16(kFreeUseNotice) +
           QString::fromUtf16(kDatePrefix) + FormatBuildDate(buildDate) +
           QString::fromUtf16(kParagraphEnd) + QString::fromUtf16(settings::kThanksLine) +
           QString::fromUtf16(kParagraphEnd);
}

QString AboutText() {
    return AboutText(settings::kBuildDate);
}

}  // namespace vireo
