/*
 * Builds a window that lists one item's name, type, location, size, date and permissions, and
 * places it before it is shown. The path is first resolved to the item it leads to, and every row
 * is filled from that item. A file gets its size at once, while a folder starts with placeholders
 * that ShowTotals overwrites each time the FolderContentCounter calls back. ShowPropertiesWindow
 * keeps no pointer, since the window deletes itself when closed.
 */
#include "platform/shell/linux/properties_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "platform/qt/registry.h"
#include "platform/shell/linux/folder_content_counter.h"
#include "platform/shell/linux/property_texts.h"

namespace platform::shell {
namespace {

const QString kCounting = QStringLiteral("Calcul en cours...");

// A plain top-level widget rather than a numbered program window: its close button is handled
// by Qt itself, so nothing reaches the program's event queue.
class PropertiesWindow : public QWidget {
public:
    explicit PropertiesWindow(const QString& path);

private:
    QLabel* AddRow(QFormLayout* form, const QString& caption, const QString& objectName,
                   const QString& value);
    void ShowTotals(const FolderTotals& totals);

    QLabel* size_ = nullptr;
    // Stays null for a file. ShowTotals uses it unchecked, which holds because the counter that
    // calls it is made for folders alone.
    QLabel* contents_ = nullptr;
    // Destroyed before the labels it reports to, and it waits for its worker.
    std::unique_ptr<FolderContentCounter> counter_;
};

// A path ending in ".." or a link is shown as the item it leads to.
QFileInfo ResolvedItem(const QString& path) {
    const QFileInfo given(path);
    // Empty when the item does not exist, as for a link whose target is gone; the path is then
    // used as given. "/home/docs/.." becomes "/home".
    const QString canonical = given.canonicalFilePath();
    return canonical.isEmpty() ? given : QFileInfo(canonical);
}

QString DisplayName(const QFileInfo& item) {
    // The root "/" has an empty file name, so its path stands in for the name.
    const QString name = item.fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(item.absoluteFilePath()) : name;
}

QString Location(const QFileInfo& item) {
    return item.isRoot() ? QString() : QDir::toNativeSeparators(item.absolutePath());
}

PropertiesWindow::PropertiesWindow(const QString& path) : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt skips this window when it checks whether the last one has closed: closing it does not end
    // the application, and leaving it open does not keep the application running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("kvShellProperties"));

    const QFileInfo item = ResolvedItem(path);
    const QString name = DisplayName(item);
    setWindowTitle(QStringLiteral("Propriétés de ") + name);

    auto* form = new QFormLayout;
    AddRow(form, QStringLiteral("Nom :"), QStringLiteral("name"), name);
    AddRow(form, QStringLiteral("Type :"), QStringLiteral("kind"), KindText(item));
    AddRow(form, QStringLiteral("Emplacement :"), QStringLiteral("location"), Location(item));
    if (item.isDir()) {
        size_ = AddRow(form, QStringLiteral("Taille :"), QStringLiteral("size"), kCounting);
        contents_ =
            AddRow(form, QStringLiteral("Contenu :"), QStringLiteral("contents"), kCounting);
    } else {
        size_ =
            AddRow(form, QStringLiteral("Taille :"), QStringLiteral("size"), SizeText(item.size()));
    }
    AddRow(form, QStringLiteral("Modifié le :"), QStringLiteral("modified"),
           DateText(item.lastModified()));
    AddRow(form, QStringLiteral("Permissions :"), QStringLiteral("permissions"),
           PermissionsText(item));

    auto* close = new QPushButton(QStringLiteral("Fermer"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    // Labels and button have no parent until this layout, which belongs to the window, takes in
    // the other two; from then on the window owns and deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // Started last, so that both labels exist before a total can arrive.
    if (item.isDir()) {
        counter_ = std::make_unique<FolderContentCounter>(
            item.absoluteFilePath(), this,
            [this](const FolderTotals& totals) { ShowTotals(totals); });
    }
}

QLabel* PropertiesWindow::AddRow(QFormLayout* form, const QString& caption,
                                 const QString& objectName, const QString& value) {
    auto* label = new QLabel(value);
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    form->addRow(caption, label);
    return label;
}

void PropertiesWindow::ShowTotals(const FolderTotals& totals) {
    // Until the final report both texts end in " ...", so 1536 bytes found so far read "1,5 Ko (1
    // 536 octets) ...".
    const QString ongoing = totals.finished ? QString() : QStringLiteral(" ...");
    size_->setText(SizeText(totals.bytes) + ongoing);
    contents_->setText(ContentsText(totals.files, totals.folders) + ongoing);
}

// The program window the user is working in: the active one, else any that is shown.
QWidget* ProgramWindowInUse() {
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && detail::WindowNumberOf(active) >= 0) {
        return active;
    }
    // Reached when another application or an unnumbered window, such as a properties window, is
    // active.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && detail::WindowNumberOf(widget) >= 0) {
            return widget;
        }
    }
    return nullptr;
}

// Centred over the program's window and kept on its screen; a window given no place would
// open in the screen's top-left corner where no window manager places it.
void PlaceOverProgramWindow(QWidget* window) {
    QWidget* over = ProgramWindowInUse();
    QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // A window not yet shown has no laid-out size, so it is fitted to its contents before that
    // size is used for centring.
    window->adjustSize();
    const QRect area = screen->availableGeometry();
    QRect frame(QPoint(), window->size());
    frame.moveCenter(over != nullptr ? over->frameGeometry().center() : area.center());
    // The inner min holds the right edge on the screen; the outer max wins for a window wider than
    // the area, so its left edge stays visible. With an area from 0 to 1919 and a width of 420, a
    // left edge of 1690 becomes 1499.
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width())));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height())));
    window->move(frame.topLeft());
}

}  // namespace

void ShowPropertiesWindow(const QString& path) {
    auto* window = new PropertiesWindow(path);
    PlaceOverProgramWindow(window);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace platform::shell
