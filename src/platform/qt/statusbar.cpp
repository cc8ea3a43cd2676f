/*
 * Draws status bars whose fields are plain records in one widget, reached from the program by bar
 * and field number. A bar is created on an open window, fields are appended left to right, and the
 * setters change one field by its index, then repaint. Painting and the width query both take
 * their numbers from Widths, so what the program is told is what is drawn. A field's text is kept
 * twice, so that reading it back returns the program's bytes, not their Qt form.
 */
#include "platform/statusbar.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QPointer>
#include <QSizeGrip>
#include <QStringList>
#include <map>
#include <vector>

#include "platform/qt/registry.h"
#include "platform/qt/text.h"

namespace platform {
namespace detail {

struct StatusField {
    int width = 0;
    QString text;             // as drawn
    std::string programText;  // as the program gave it
    ImageHandle image = 0;
    unsigned style = kFieldSunken;
};

// Fields are drawn by hand so that fixed and shared widths are exactly those asked for.
class StatusBarWidget : public QWidget {
public:
    explicit StatusBarWidget(QWidget* owner) : QWidget(owner), grip_(new QSizeGrip(this)) {
        setProperty("kvEdge", QStringLiteral("bottom"));
        setAccessibleName(QStringLiteral("Barre d'état"));
    }

    std::vector<StatusField> fields;

    // A window the user cannot resize gets no grip, as with the system's own status bars.
    bool GripShown() const {
        // window() reaches the top-level widget however deep the bar sits; equal minimum and
        // maximum sizes are how Qt expresses a window of fixed size.
        const QWidget* owner = window();
        return !owner->isMaximized() && !owner->isFullScreen() &&
               owner->minimumSize() != owner->maximumSize();
    }

    // Fixed fields take their width, and the sharing ones split what is left beside the grip's
    // square. A bar 420 wide and 20 high with its grip and fields of 100, shared, shared leaves
    // 300, so 150 each; a remainder of the division stays unused at the right.
    std::vector<int> Widths() const {
        int fixed = 0;
        int shared = 0;
        for (const auto& field : fields) {
            if (field.width == kSharedWidth) {
                ++shared;
            } else {
                fixed += field.width;
            }
        }
        const int grip = GripShown() ? height() : 0;
        // Fixed fields wider than the bar leave 0 for the shared ones rather than a negative
        // width.
        const int remaining = std::max(0, width() - fixed - grip);
        std::vector<int> widths;
        for (const auto& field : fields) {
            widths.push_back(field.width == kSharedWidth ? remaining / std::max(1, shared)
                                                         : field.width);
        }
        return widths;
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        grip_->setVisible(GripShown());
        // The grip is a square as high as the bar, the same space Widths sets aside.
        grip_->setGeometry(width() - height(), 0, height(), height());
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const std::vector<int> widths = Widths();
        int x = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const QRect cell(x, 0, widths[i], height());
            DrawField(painter, fields[i], cell);
            x += widths[i];
        }
    }

private:
    void DrawField(QPainter& painter, const StatusField& field, const QRect& cell) {
        // Sunken is the default look: only kFieldRaised turns the panel outward.
        qDrawShadePanel(&painter, cell.adjusted(1, 1, -1, -1), palette(),
                        (field.style & kFieldRaised) == 0, 1);
        const QRect inner = cell.adjusted(4, 2, -4, -2);
        if (field.image != 0) {
            // The image shrinks with a low bar: 18 pixels of height leave 14 inside, so a cell of
            // 14 instead of 16. It is centred in the whole field, whatever the text alignment.
            const QPixmap pixmap = PixmapInCell(field.image, std::min(16, inner.height()));
            painter.drawPixmap(cell.x() + (cell.width() - pixmap.width()) / 2,
                               cell.y() + (cell.height() - pixmap.height()) / 2, pixmap);
        }
        if (!field.text.isEmpty()) {
            const Qt::Alignment align =
                ((field.style & kFieldRight) != 0 ? Qt::AlignRight : Qt::AlignLeft) |
                Qt::AlignVCenter;
            painter.drawText(inner, align, field.text);
        }
    }

    QSizeGrip* grip_;
};

}  // namespace detail

namespace {

std::map<int, QPointer<detail::StatusBarWidget>>& Bars() {
    static std::map<int, QPointer<detail::StatusBarWidget>> bars;
    return bars;
}

detail::StatusBarWidget* BarOf(int statusBar) {
    auto it = Bars().find(statusBar);
    return it == Bars().end() ? nullptr : it->second.data();
}

// The pointer goes into the fields vector, so it holds only until the next AddStatusField, which
// may move the storage. Null for an unknown bar or an index out of range.
detail::StatusField* FieldOf(int statusBar, int field) {
    detail::StatusBarWidget* bar = BarOf(statusBar);
    if (bar == nullptr || field < 0 || field >= static_cast<int>(bar->fields.size())) {
        return nullptr;
    }
    return &bar->fields[static_cast<std::size_t>(field)];
}

// The fields are drawn, not widgets of their own: a screen reader reads their texts in the bar's
// description.
void Refresh(int statusBar) {
    if (auto* bar = BarOf(statusBar)) {
        QStringList texts;
        for (const auto& field : bar->fields) {
            if (!field.text.isEmpty()) {
                texts.append(field.text);
            }
        }
        bar->setAccessibleDescription(texts.join(QStringLiteral(", ")));
        bar->update();
    }
}

}  // namespace

bool CreateStatusBar(int statusBar, int window) {
    QWidget* owner = detail::WindowWidget(window);
    if (owner == nullptr) {
        return false;
    }
    auto* bar = new detail::StatusBarWidget(owner);
    bar->setGeometry(0, owner->height() - kStatusBarHeight, owner->width(), kStatusBarHeight);
    // Needed when the window is already visible: Qt does not show a child added later by itself.
    bar->show();
    Bars()[statusBar] = bar;
    return true;
}

bool StatusBarExists(int statusBar) {
    return BarOf(statusBar) != nullptr;
}

void AddStatusField(int statusBar, int width) {
    if (auto* bar = BarOf(statusBar)) {
        // A new field has no text and so adds nothing to the accessible description; a repaint is
        // enough.
        bar->fields.push_back(detail::StatusField{width, {}, {}, 0, kFieldSunken});
        bar->update();
    }
}

void SetStatusFieldText(int statusBar, int field, const std::string& text, unsigned style) {
    if (detail::StatusField* f = FieldOf(statusBar, field)) {
        f->text = detail::ToQt(text);
        f->programText = text;
        f->style = style;
        Refresh(statusBar);
    }
}

// Text and image of a field are independent but share one style: the last setter wins.
void SetStatusFieldImage(int statusBar, int field, ImageHandle image, unsigned style) {
    if (detail::StatusField* f = FieldOf(statusBar, field)) {
        f->image = image;
        f->style = style;
        Refresh(statusBar);
    }
}

std::string StatusFieldText(int statusBar, int field) {
    const detail::StatusField* f = FieldOf(statusBar, field);
    return f ? f->programText : std::string();
}

ImageHandle StatusFieldImage(int statusBar, int field) {
    const detail::StatusField* f = FieldOf(statusBar, field);
    return f ? f->image : 0;
}

unsigned StatusFieldStyle(int statusBar, int field) {
    const detail::StatusField* f = FieldOf(statusBar, field);
    return f ? f->style : 0;
}

int StatusFieldWidth(int statusBar, int field) {
    detail::StatusBarWidget* bar = BarOf(statusBar);
    if (bar == nullptr || FieldOf(statusBar, field) == nullptr) {
        return 0;
    }
    // The width as laid out now, so a shared field's answer changes with the window.
    return bar->Widths()[static_cast<std::size_t>(field)];
}

int StatusFieldCount(int statusBar) {
    detail::StatusBarWidget* bar = BarOf(statusBar);
    return bar ? static_cast<int>(bar->fields.size()) : 0;
}

}  // namespace platform
