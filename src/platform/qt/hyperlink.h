// A text label that behaves as a link: underlined, hand pointer, hover colour, click event.
#pragma once

#include <QLabel>

namespace platform::detail {

class Hyperlink : public QLabel {
    Q_OBJECT
public:
    Hyperlink(int id, const QString& text, QColor hoverColour);

    bool IsHovered() const { return hovered_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyColour();

    int id_;
    QColor hoverColour_;
    QColor normalColour_;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace platform::detail
