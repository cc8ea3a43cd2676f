// The text requester's edit field: it opens with the caret after the proposed text and nothing
// selected, so typing adds to the proposal instead of replacing it.
#pragma once

#include <QFocusEvent>
#include <QLineEdit>

namespace platform::detail {

class RequesterField : public QLineEdit {
public:
    explicit RequesterField(const QString& text) : QLineEdit(text) { end(false); }

protected:
    // Focus that arrives as a tab step (the dialog's first focus does) selects a line edit's
    // whole text; the requester's proposal is to be extended, not retyped.
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (!opened_) {
            opened_ = true;
            deselect();
            end(false);
        }
    }

private:
    bool opened_ = false;
};

}  // namespace platform::detail
