// A text label that behaves as a link: underlined, hand pointer, hover colour, click event; Tab
// reaches it, and it shows when it has the focus.
#pragma once

#include <QLabel>

namespace platform::detail {

class Hyperlink : public QLabel {
    Q_OBJECT
public:
    Hyperlink(int id, const QString& text, QColor hoverColour);

    bool IsHovered() const { return hovered_; }
    // What a click does: queues the label's control event.
    void Follow();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyColour();

    int id_;
    QColor hoverColour_;
    QColor normalColour_;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace platform::detail
