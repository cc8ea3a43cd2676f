/*
 * Turns a label into a link by tracking the pointer and the mouse button. Hover changes go through
 * ApplyColour, while a completed left click goes through Follow, which posts an event carrying the
 * label's id and window number to the program's queue.
 */
#include "platform/qt/hyperlink.h"

#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "platform/events.h"

namespace platform::detail {

Hyperlink::Hyperlink(int id, const QString& text, QColor hoverColour)
    : QLabel(text),
      id_(id),
      hoverColour_(hoverColour),
      normalColour_(palette().color(QPalette::WindowText)) {
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    ApplyColour();
}

void Hyperlink::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    ApplyColour();
    QLabel::enterEvent(event);
}

void Hyperlink::leaveEvent(QEvent* event) {
    hovered_ = false;
    pressed_ = false;
    ApplyColour();
    QLabel::leaveEvent(event);
}

void Hyperlink::mousePressEvent(QMouseEvent* event) {
    // Assigned rather than only set, so pressing another button cancels a pending left click.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void Hyperlink::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only when the button is released over the label.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        Follow();
    }
    QLabel::mouseReleaseEvent(event);
}

void Hyperlink::Follow() {
    Event report;
    report.kind = EventKind::ControlEvent;
    report.source = id_;
    report.type = ControlEventType::LeftClick;
    // Without the property this gives 0.
    report.window = property("kvWindow").toInt();
    PostEvent(report);
}

void Hyperlink::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    // The focus frame is drawn in paintEvent, so a change of focus needs a repaint.
    update();
}

void Hyperlink::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    update();
}

void Hyperlink::paintEvent(QPaintEvent* event) {
    // The label paints first, so that the frame lies on top of it.
    QLabel::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

void Hyperlink::ApplyColour() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, hovered_ ? hoverColour_ : normalColour_);
    setPalette(colours);
}

}  // namespace platform::detail
