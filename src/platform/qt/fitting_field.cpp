/*
 * Keeps the font the program chose apart from the one on show, and picks again between it and its
 * narrow twin when text, size or font changes.
 */
#include "platform/qt/fitting_field.h"

#include <QEvent>

#include "platform/qt/fonts.h"

namespace platform::detail {

FittingField::FittingField(const QString& text) : QLineEdit(text), chosen_(font()) {
    connect(this, &QLineEdit::textChanged, this, [this] { Refit(); });
}

void FittingField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && !refitting_) {
        chosen_ = font();
        Refit();
    }
    QLineEdit::changeEvent(event);
}

void FittingField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    Refit();
}

void FittingField::Refit() {
    const int room = TextRoom(this);
    const bool fits = LineWidth(chosen_, text()) <= room;
    // setFont triggers changeEvent at once; unflagged, the twin would be stored as chosen.
    refitting_ = true;
    setFont(fits ? chosen_ : NarrowTwin(chosen_));
    refitting_ = false;
}

}  // namespace platform::detail
