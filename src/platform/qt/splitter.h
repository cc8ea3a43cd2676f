// Two controls side by side with a draggable bar that keeps their proportion on resize.
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform::detail {

class SplitterBar;

class Splitter : public QWidget {
    Q_OBJECT
public:
    Splitter(QWidget* first, QWidget* second);

    // Moves the bar as a drag by the user would, to `firstWidth` pixels from the left.
    void DragBarTo(int firstWidth);
    double Ratio() const { return ratio_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    QPointer<QWidget> first_;
    QPointer<QWidget> second_;
    SplitterBar* bar_;
    // The second child's width is floor((width - bar) / ratio_).
    double ratio_ = 2.0;
};

}  // namespace platform::detail
