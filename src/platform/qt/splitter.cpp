/*
 * Lays two child widgets out on either side of a bar and keeps their proportion when the size
 * changes. A drag on the bar goes through DragBarTo, which stores only the ratio; LayOut turns the
 * ratio and the current width back into pixels, for drags and resizes alike.
 */
#include "platform/qt/splitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <cmath>

#include "platform/controls.h"

namespace platform::detail {

class SplitterBar : public QWidget {
public:
    explicit SplitterBar(Splitter* owner) : QWidget(owner), owner_(owner) {
        setCursor(Qt::SplitHCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Where in the bar the press landed; without it the bar's left edge would jump to the
        // pointer.
        grabOffset_ = event->position().toPoint().x();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if ((event->buttons() & Qt::LeftButton) != 0) {
            owner_->DragBarTo(mapToParent(event->position().toPoint()).x() - grabOffset_);
        }
    }

private:
    Splitter* owner_;
    int grabOffset_ = 0;
};

Splitter::Splitter(QWidget* first, QWidget* second)
    : first_(first), second_(second), bar_(new SplitterBar(this)) {
    first->setParent(this);
    second->setParent(this);
    first->show();
    second->show();
}

void Splitter::DragBarTo(int firstWidth) {
    const int available = width() - kSplitterBarWidth;
    if (available <= 0) {
        return;
    }
    // With 300 pixels available, dragging to 100 leaves the second child 200 and a ratio of 1.5;
    // at 600 available LayOut then gives it 400 and the first 200.
    const int clampedFirst = std::clamp(firstWidth, 0, available);
    const int secondWidth = available - clampedFirst;
    // No minimum width: a child may be dragged down to nothing.
    ratio_ = secondWidth > 0 ? static_cast<double>(available) / secondWidth : 1e9;
    LayOut();
}

void Splitter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void Splitter::LayOut() {
    const int available = std::max(0, width() - kSplitterBarWidth);
    // The 1e-9 keeps a quotient that rounds just below a whole number from losing a pixel. At
    // ratio 2 and 301 available, the second child gets 150 and the first 151.
    const int secondWidth =
        std::min(available, static_cast<int>(std::floor(available / ratio_ + 1e-9)));
    const int firstWidth = available - secondWidth;
    if (first_) {
        first_->setGeometry(0, 0, firstWidth, height());
    }
    bar_->setGeometry(firstWidth, 0, kSplitterBarWidth, height());
    if (second_) {
        second_->setGeometry(firstWidth + kSplitterBarWidth, 0, secondWidth, height());
    }
}

}  // namespace platform::detail
