/*
 * Measures whether a line of text fits a widget and supplies the fonts to draw it in. LineWidth
 * gives the pixels a text needs and TextRoom the pixels a widget offers, so a caller compares the
 * two and turns to NarrowTwin when the first is larger. The fonts built here list the emoji face
 * second, as a fallback for characters the first face lacks.
 */
#include "platform/qt/fonts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <algorithm>

namespace platform::detail {
namespace {

constexpr char kArial[] = "Arial";
// QLineEdit keeps this much space on each side of its text, and one more pixel for the caret.
constexpr int kLineEditTextMargin = 2;
constexpr int kLineEditCaret = 1;

int LineEditRoom(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly()) {
        option.state |= QStyle::State_ReadOnly;
    }
    const QRect contents = field->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                               .marginsRemoved(field->textMargins());
    // Contents 100 pixels wide leave 100 - 2 * 2 - 1 = 95 for the text.
    return contents.width() - 2 * kLineEditTextMargin - kLineEditCaret;
}

int LabelRoom(const QLabel* label) {
    // A negative indent means that none was set and the label works it out itself.
    int indent = label->indent();
    if (indent < 0) {
        // A framed label indents its text by half an "x", as QLabel itself does.
        indent = label->frameWidth() > 0
                     ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                     : 0;
    }
    const bool indented = (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)) != 0;
    // The margin counts on both sides, the indent once and only for left or right alignment. With
    // a width of 100, a margin of 2 and an indent of 3, a left-aligned text gets 93 pixels and a
    // centred one 96.
    return label->contentsRect().width() - 2 * label->margin() - (indented ? indent : 0);
}

int ButtonRoom(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.features =
        button->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
    // What the style adds around a text of no width is what the text cannot use.
    const QSize padding = button->style()->sizeFromContents(
        QStyle::CT_PushButton, &option, QSize(0, button->fontMetrics().height()), button);
    return button->width() - padding.width();
}

QStringList WithEmoji(const QString& face) {
    return {face, QString::fromLatin1(kEmojiFace)};
}

}  // namespace

QFont InterfaceFont() {
    QFont font;
    font.setFamilies(WithEmoji(QString::fromLatin1(kInterfaceFace)));
    font.setPointSize(kInterfacePoints);
    return font;
}

QFont FontFor(const QString& family) {
    QFont font;
    font.setFamilies(WithEmoji(FaceFor(family)));
    return font;
}

// The comparison ignores case, so "ARIAL" is replaced too.
QString FaceFor(const QString& family) {
    if (family.compare(QLatin1String(kArial), Qt::CaseInsensitive) == 0) {
        return QString::fromLatin1(kInterfaceFace);
    }
    return family;
}

QFont NarrowTwin(const QFont& font) {
    // Starting from a copy keeps size, weight and style; only the families are replaced.
    QFont narrow = font;
    narrow.setFamilies(WithEmoji(QString::fromLatin1(kNarrowFace)));
    return narrow;
}

int LineWidth(const QFont& font, const QString& text) {
    if (text.isEmpty()) {
        return 0;
    }
    // With an advance of 50, a left bearing of -2 and a right bearing of 1, the result is 52:
    // positive bearings add nothing.
    const QFontMetrics metrics(font);
    // A negative bearing is ink drawn outside the glyph's advance, at the line's two ends.
    return metrics.horizontalAdvance(text) + std::max(0, -metrics.leftBearing(text.front())) +
           std::max(0, -metrics.rightBearing(text.back()));
}

int TextRoom(const QWidget* widget) {
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        return LineEditRoom(field);
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return LabelRoom(label);
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        return ButtonRoom(button);
    }
    // A null widget fails each cast above and ends here with 0.
    return widget != nullptr ? widget->width() : 0;
}

}  // namespace platform::detail
