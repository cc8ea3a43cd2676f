/*
 * Keeps the program's popup menus in one table keyed by menu number, and reports a chosen item by
 * posting a MenuEvent that carries the item's number. A menu has to be created before items and
 * separators are appended to it and before it is shown. Later calls find the menu by its number,
 * then an entry either by the item number stored in its action or by its position. A number that
 * leads nowhere makes a call do nothing or return a neutral value. One style object, shared by the
 * menus, draws the check marks.
 */
#include "platform/menus.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <map>

#include "platform/events.h"
#include "platform/qt/registry.h"
#include "platform/qt/text.h"

namespace platform {
namespace {

// MenuEntryItem also returns this for a position outside the menu, so a caller tells the two apart
// by staying below MenuEntryCount.
constexpr int kSeparator = -1;
constexpr int kImageColumn = 16;
constexpr int kImageColumnMargin = 4;

// Image-style menus show a check mark in the image column of the checked item and nothing at
// all beside the others, however many of them have been checked before: the desktop styles would
// draw an empty box beside every item that can take a mark.
class ImageMenuStyle : public QProxyStyle {
public:
    // Only entries that can take a mark are handled here. The base style draws them as if they
    // could not, which leaves out its box, and the tick is added on top.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || item == nullptr ||
            item->checkType == QStyleOptionMenuItem::NotCheckable) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The option belongs to the caller and is const, so a copy is changed. The original still
        // holds the checked state that the tick depends on.
        QStyleOptionMenuItem plain = *item;
        plain.checkType = QStyleOptionMenuItem::NotCheckable;
        plain.checked = false;
        QProxyStyle::drawControl(element, &plain, painter, widget);
        // An item with a picture gets no tick, since the picture already fills the column where
        // the tick would go.
        if (item->checked && item->icon.isNull()) {
            DrawCheckMark(*item, painter);
        }
    }

private:
    // A plain tick in the item's text colour, centred in the image column.
    static void DrawCheckMark(const QStyleOptionMenuItem& item, QPainter* painter) {
        // With no icons wider than 16 pixels and an item starting at x = 0, the cell covers 4 to
        // 20, its centre is at 12 and the tick runs from 7.5 to 16.5.
        const int column = std::max(item.maxIconWidth, kImageColumn);
        QRect cell(item.rect.left() + (kImageColumnMargin), item.rect.top(), column,
                   item.rect.height());
        // Mirrors the cell to the other side of the item in right-to-left layouts.
        cell = visualRect(item.direction, item.rect, cell);
        const QPointF centre = QRectF(cell).center();
        const QPointF tick[] = {centre + QPointF(-4.5, 0.0), centre + QPointF(-1.5, 3.0),
                                centre + QPointF(4.5, -3.5)};
        const bool selected = (item.state & State_Selected) != 0;
        // The same painter goes on to other items, so the pen and the antialiasing must not
        // outlast the tick.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(
            QPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1.8,
                 Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPolyline(tick, 3);
        painter->restore();
    }
};

// A widget does not own the style it is given, so the application is made the owner. The QPointer
// turns null when the style is destroyed, and the next call then makes a new one.
QStyle* MenuStyle() {
    static QPointer<ImageMenuStyle> style;
    if (!style) {
        style = new ImageMenuStyle;
        style->setParent(qApp);
    }
    return style;
}

// An entry can outlive its menu: the QPointer then reads as null, and MenuOf answers as for a
// number never used.
std::map<int, QPointer<QMenu>>& Menus() {
    static std::map<int, QPointer<QMenu>> menus;
    return menus;
}

QMenu* MenuOf(int menu) {
    auto it = Menus().find(menu);
    return it == Menus().end() ? nullptr : it->second.data();
}

// Separators carry no data, which would read as 0 and match an item numbered 0, so they are
// skipped. If several items share a number, the first one is found.
QAction* ItemOf(int menu, int item) {
    QMenu* qMenu = MenuOf(menu);
    if (qMenu == nullptr) {
        return nullptr;
    }
    for (QAction* action : qMenu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == item) {
            return action;
        }
    }
    return nullptr;
}

// Positions count separators too, in the order the entries were appended.
QAction* EntryAt(int menu, int index) {
    QMenu* qMenu = MenuOf(menu);
    if (qMenu == nullptr || index < 0 || index >= qMenu->actions().size()) {
        return nullptr;
    }
    return qMenu->actions().at(index);
}

}  // namespace

// Creating a menu under a number already in use deletes the old menu together with its items, so
// the program has to append them again.
bool CreateImagePopupMenu(int menu) {
    if (QMenu* old = MenuOf(menu)) {
        delete old;
    }
    // Menus live as long as the program; they are owned by no window so that they survive
    // until the toolkit ends.
    auto* qMenu = new QMenu;
    qMenu->setStyle(MenuStyle());
    qMenu->setProperty("kvMenu", menu);
    // Otherwise Qt would hide separators at either end and merge neighbouring ones, and the menu
    // would not show the entries that the positions count.
    qMenu->setSeparatorsCollapsible(false);
    Menus()[menu] = qMenu;
    return true;
}

bool MenuExists(int menu) {
    return MenuOf(menu) != nullptr;
}

void AppendMenuItem(int menu, int item, const std::string& text, ImageHandle image) {
    QMenu* qMenu = MenuOf(menu);
    if (qMenu == nullptr) {
        return;
    }
    QAction* action = qMenu->addAction(detail::IconOf(image), detail::ToQt(text));
    action->setData(item);
    // The handle cannot be read back from the icon, so it is kept beside it for MenuEntryImage.
    action->setProperty("kvImage", image);
    action->setIconVisibleInMenu(true);
    // The action is also the context of the connection, which therefore ends with it. The item
    // number is captured by value because the parameter is gone by the time of the choice.
    QObject::connect(action, &QAction::triggered, action, [item] {
        Event choice;
        choice.kind = EventKind::MenuEvent;
        choice.window = 0;
        choice.source = item;
        PostEvent(choice);
    });
}

// Cutting the text at its first tab replaces an earlier key name instead of adding a second:
// "Copier\tCtrl+C" given "F5" becomes "Copier\tF5", and given an empty name becomes "Copier".
void SetMenuItemKeyName(int menu, int item, const std::string& keyName) {
    if (QAction* action = ItemOf(menu, item)) {
        // What follows a tab is the menu's shortcut column: drawn at the right, no shortcut made.
        QString shown = action->text().section(QLatin1Char('\t'), 0, 0);
        if (!keyName.empty()) {
            shown += QLatin1Char('\t') + detail::ToQt(keyName);
        }
        action->setText(shown);
    }
}

void AppendMenuSeparator(int menu) {
    if (QMenu* qMenu = MenuOf(menu)) {
        qMenu->addSeparator();
    }
}

// The first call makes the item checkable for good, even when it clears the mark. From then on Qt
// flips the mark itself when the user chooses the item, before the MenuEvent is posted.
void SetMenuItemChecked(int menu, int item, bool checked) {
    if (QAction* action = ItemOf(menu, item)) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

bool IsMenuItemChecked(int menu, int item) {
    QAction* action = ItemOf(menu, item);
    return action != nullptr && action->isChecked();
}

void ShowPopupMenuAtMouse(int menu, int ownerWindow) {
    QMenu* qMenu = MenuOf(menu);
    if (qMenu == nullptr) {
        return;
    }
    qMenu->setProperty("kvOwner", ownerWindow);
    // The call returns at once and the choice arrives later as an event. The offset puts the
    // pointer just inside the menu's corner.
    qMenu->popup(QCursor::pos() - QPoint(1, 1));
}

// The position is relative to the owner window, which must therefore be open, and is converted to
// screen coordinates.
void ShowPopupMenuAt(int menu, int ownerWindow, int x, int y) {
    QMenu* qMenu = MenuOf(menu);
    QWidget* owner = detail::WindowWidget(ownerWindow);
    if (qMenu == nullptr || owner == nullptr) {
        return;
    }
    qMenu->setProperty("kvOwner", ownerWindow);
    qMenu->popup(owner->mapToGlobal(QPoint(x, y)));
}

int MenuEntryCount(int menu) {
    QMenu* qMenu = MenuOf(menu);
    return qMenu ? static_cast<int>(qMenu->actions().size()) : 0;
}

int MenuEntryItem(int menu, int index) {
    QAction* action = EntryAt(menu, index);
    if (action == nullptr || action->isSeparator()) {
        return kSeparator;
    }
    return action->data().toInt();
}

std::string MenuEntryText(int menu, int index) {
    QAction* action = EntryAt(menu, index);
    return action ? detail::FromQt(action->text().section(QLatin1Char('\t'), 0, 0)) : std::string();
}

// Counterpart of MenuEntryText: "Coller\tCtrl+V" gives "Coller" there and "Ctrl+V" here.
// Separators and entries without a key name give an empty string.
std::string MenuEntryKeyName(int menu, int index) {
    QAction* action = EntryAt(menu, index);
    return action ? detail::FromQt(action->text().section(QLatin1Char('\t'), 1)) : std::string();
}

ImageHandle MenuEntryImage(int menu, int index) {
    QAction* action = EntryAt(menu, index);
    return action ? action->property("kvImage").toInt() : 0;
}

bool IsMenuShown(int menu) {
    QMenu* qMenu = MenuOf(menu);
    return qMenu != nullptr && qMenu->isVisible();
}

// The menu is only hidden: it keeps its entries and marks and can be shown again.
void HideMenu(int menu) {
    if (QMenu* qMenu = MenuOf(menu)) {
        qMenu->hide();
    }
}

}  // namespace platform
