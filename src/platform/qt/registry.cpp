/*
 * Holds the tables behind the program's numbers: controls by id, each with its window, and images
 * by handle. Choosing a window sets where new controls go; pushing a container redirects them into
 * it until it is popped. RegisterControl reads that shared state through CurrentControlParent, so
 * the window and container have to be set before a control is registered.
 */
#include "platform/qt/registry.h"

#include <QPainter>
#include <QPointer>
#include <map>
#include <vector>

#include "platform/qt/top_window.h"

namespace platform::detail {
namespace {

struct ControlRecord {
    QPointer<QWidget> widget;
    int window = -1;
};

std::map<int, ControlRecord>& Controls() {
    static std::map<int, ControlRecord> controls;
    return controls;
}

std::vector<QImage>& Images() {
    static std::vector<QImage> images;
    return images;
}

int gControlWindow = -1;
std::vector<QPointer<QWidget>> gContainers;

}  // namespace

int WindowNumberOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* top = qobject_cast<const TopWindow*>(w)) {
            return top->Number();
        }
    }
    return -1;
}

void RegisterControl(int id, QWidget* widget, int x, int y, int width, int height) {
    auto& controls = Controls();
    if (auto it = controls.find(id); it != controls.end() && it->second.widget) {
        // deleteLater lets the old control finish if it is being replaced from one of its own
        // handlers; hiding it keeps it off the screen until then.
        it->second.widget->deleteLater();
        it->second.widget->hide();
    }
    QWidget* parent = CurrentControlParent();
    // setParent moves a widget to (0, 0) and hides it, so geometry and show come after it.
    widget->setParent(parent);
    widget->setGeometry(x, y, width, height);
    widget->setProperty("kvControlId", id);
    widget->show();
    controls[id] = ControlRecord{widget, gControlWindow};
}

QWidget* ControlWidget(int id) {
    auto& controls = Controls();
    auto it = controls.find(id);
    if (it == controls.end()) {
        return nullptr;
    }
    return it->second.widget.data();
}

int ControlWindow(int id) {
    auto& controls = Controls();
    auto it = controls.find(id);
    return it == controls.end() ? -1 : it->second.window;
}

QWidget* CurrentControlParent() {
    // A container destroyed while still open leaves a null pointer, dropped here so that the next
    // live one outside it, or the window, becomes the parent.
    while (!gContainers.empty() && !gContainers.back()) {
        gContainers.pop_back();
    }
    if (!gContainers.empty()) {
        return gContainers.back();
    }
    return WindowWidget(gControlWindow);
}

int CurrentControlWindow() {
    return gControlWindow;
}

void SetCurrentControlWindow(int window) {
    gControlWindow = window;
    gContainers.clear();
}

void PushContainer(QWidget* container) {
    gContainers.push_back(container);
}

void PopContainer() {
    if (!gContainers.empty()) {
        gContainers.pop_back();
    }
}

void ForgetControlsOf(int window) {
    auto& controls = Controls();
    for (auto it = controls.begin(); it != controls.end();) {
        // Entries whose widget is already gone are dropped too, whichever window they belonged to.
        if (it->second.window == window || !it->second.widget) {
            it = controls.erase(it);
        } else {
            ++it;
        }
    }
}

ImageHandle RegisterImage(const QImage& image) {
    if (image.isNull()) {
        return 0;
    }
    Images().push_back(image);
    // Handles are positions plus one: the first image gets 1 and is read back from index 0, which
    // leaves 0 for no image. Nothing is removed, so a handle stays valid.
    return static_cast<ImageHandle>(Images().size());
}

QImage ImageOf(ImageHandle handle) {
    const auto& images = Images();
    if (handle <= 0 || handle > static_cast<int>(images.size())) {
        return {};
    }
    return images[static_cast<std::size_t>(handle - 1)];
}

QIcon IconOf(ImageHandle handle) {
    const QImage image = ImageOf(handle);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QPixmap PixmapInCell(ImageHandle handle, int cell) {
    const QImage image = ImageOf(handle);
    if (image.isNull()) {
        return {};
    }
    QImage scaled = image;
    if (image.width() != cell || image.height() != cell) {
        // A 32x16 picture in a cell of 16 becomes 16x8 and is drawn at (0, 4).
        scaled = image.scaled(cell, cell, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap out(cell, cell);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawImage((cell - scaled.width()) / 2, (cell - scaled.height()) / 2, scaled);
    return out;
}

QColor ToQColor(Rgb colour) {
    return QColor(colour.r, colour.g, colour.b);
}

}  // namespace platform::detail
