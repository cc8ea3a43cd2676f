// The Qt widget behind a numbered window: it turns close requests into program events and runs
// the bound size procedure inside its own resize handling.
#pragma once

#include <QWidget>

namespace platform::detail {

class TopWindow : public QWidget {
    Q_OBJECT
public:
    TopWindow(int number, Qt::WindowFlags flags);

    int Number() const { return number_; }
    void BindSizeProcedure(void (*procedure)()) { sizeProcedure_ = procedure; }
    void SetIgnoresClose(bool ignore) { ignoresClose_ = ignore; }
    void SetClosedByEscape(bool closed) { closedByEscape_ = closed; }
    // Set just before the layer itself destroys the window, so that close is not refused.
    void AllowClose() { closing_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Escape that no control took (kWindowClosedByEscape).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceEdgeBars();
    void RequestClose();

    int number_;
    void (*sizeProcedure_)() = nullptr;
    bool ignoresClose_ = false;
    bool closedByEscape_ = false;
    bool closing_ = false;
};

}  // namespace platform::detail
