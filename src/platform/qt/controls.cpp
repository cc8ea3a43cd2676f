/*
 * Creates, changes and reads back the controls of the program's windows, each addressed by an
 * integer id that the registry resolves to a Qt widget. A creation function makes a parentless
 * widget, sets it up and hands it to Register, which places it or deletes it; BeginContainer and
 * EndContainer push and pop the containers that later controls go into. The other functions look
 * the id up on each call and do nothing, or return an empty value, when it is unknown. Text given
 * by the program is kept as bytes in a widget property, and fonts live in one shared list.
 */
#include "platform/controls.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <vector>

#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/qt/fitting_field.h"
#include "platform/qt/fonts.h"
#include "platform/qt/hyperlink.h"
#include "platform/qt/label_text.h"
#include "platform/qt/registry.h"
#include "platform/qt/splitter.h"
#include "platform/qt/text.h"

namespace platform {
namespace {

// A FontHandle is a position in this list counted from 1. Fonts are only appended in this file;
// removing one would make the later handles point at the wrong font.
std::vector<QFont>& Fonts() {
    static std::vector<QFont> fonts;
    return fonts;
}

// Sunken wins when both border flags are set; with neither, the frame keeps its own default, which
// for a plain QFrame or QLabel is no border.
void ApplyFrame(QFrame* frame, unsigned flags) {
    if ((flags & kBorderSunken) != 0) {
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setLineWidth(1);
    } else if ((flags & kBorderSingle) != 0) {
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
    }
}

// Centred wins over right-aligned when both flags are set. Only right-aligned text is centred
// vertically; the other two start at the top.
Qt::Alignment AlignmentFor(unsigned flags) {
    if ((flags & kTextCentered) != 0) {
        return Qt::AlignHCenter | Qt::AlignTop;
    }
    if ((flags & kTextRight) != 0) {
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

// Owns the widget from here on. After false the widget is already deleted, so a caller must return
// without touching its pointer again.
bool Register(int id, QWidget* widget, int x, int y, int width, int height) {
    if (detail::CurrentControlParent() == nullptr) {
        delete widget;
        return false;
    }
    detail::RegisterControl(id, widget, x, y, width, height);
    widget->setProperty("kvWindow", detail::CurrentControlWindow());
    return true;
}

// The program's own text of a label or field, kept beside what the widget shows: a path field
// shows a name with replacement characters where its bytes are not UTF-8, and the program reads
// the bytes back.
void KeepProgramText(QWidget* widget, const std::string& text) {
    // Stored as a byte array, not a QString, because converting to QString is the very step that
    // loses bytes that are not UTF-8.
    widget->setProperty("kvText", QByteArray::fromStdString(text));
}

// A widget that never had a text kept has no such property, and the result is then an empty
// string.
std::string ProgramText(const QWidget* widget) {
    return widget->property("kvText").toByteArray().toStdString();
}

// The window number is looked up when the click happens, from the widget itself, not from the
// window controls are currently being created in.
void PostClick(int id, QWidget* widget) {
    Event report;
    report.kind = EventKind::ControlEvent;
    report.window = detail::WindowNumberOf(widget);
    report.source = id;
    report.type = ControlEventType::LeftClick;
    PostEvent(report);
}

}  // namespace

void UseWindowForControls(int window) {
    detail::SetCurrentControlWindow(window);
}

bool CreateTextLabel(int id, int x, int y, int width, int height, const std::string& text,
                     unsigned flags) {
    auto* label = new QLabel;
    KeepProgramText(label, text);
    ApplyFrame(label, flags);
    label->setAlignment(AlignmentFor(flags));
    label->setWordWrap(true);
    // Read with its line breaks, as shown.
    label->setAccessibleName(detail::ToQt(TextForDisplay(text)));
    // The label no longer exists when this fails, so the text must not be set before returning.
    if (!Register(id, label, x, y, width, height)) {
        return false;
    }
    // Wrapping depends on the room the label has, known once it is placed.
    label->setText(detail::LabelText(text, label->font(), detail::TextRoom(label)));
    return true;
}

// Click-only focus keeps the field out of the Tab order while still letting the mouse select its
// text for copying.
bool CreateReadOnlyField(int id, int x, int y, int width, int height, const std::string& text,
                         unsigned) {
    auto* field = new detail::FittingField(detail::ToQt(text));
    KeepProgramText(field, text);
    field->setReadOnly(true);
    // The program writes these fields; the user may select and copy, nothing more.
    field->setFocusPolicy(Qt::ClickFocus);
    return Register(id, field, x, y, width, height);
}

bool CreateImageControl(int id, int x, int y, int width, int height, ImageHandle image) {
    auto* picture = new QLabel;
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QImage decoded = detail::ImageOf(image);
    // A decoded image replaces the requested size with its own: asked for 100 x 50 with a 64 x 48
    // image, the control becomes 64 x 48. The requested size counts only when there is no image.
    if (!decoded.isNull()) {
        picture->setPixmap(QPixmap::fromImage(decoded));
        width = decoded.width();
        height = decoded.height();
    }
    return Register(id, picture, x, y, width, height);
}

bool CreateHyperlink(int id, int x, int y, int width, int height, const std::string& text,
                     Rgb hoverColour) {
    // The link receives the id itself, so no click handler is connected here as there is for a
    // push button.
    auto* link = new detail::Hyperlink(id, detail::ToQt(text), detail::ToQColor(hoverColour));
    KeepProgramText(link, text);
    link->setAccessibleName(detail::ToQt(text));
    return Register(id, link, x, y, width, height);
}

bool CreatePushButton(int id, int x, int y, int width, int height, const std::string& text) {
    auto* button = new QPushButton(detail::ToQt(text));
    // The button is also the context object of the connection, so the handler goes away with it
    // and never runs with a dangling pointer.
    QObject::connect(button, &QPushButton::clicked, button,
                     [id, button] { PostClick(id, button); });
    return Register(id, button, x, y, width, height);
}

void MarkDefaultButton(int id) {
    // The cast gives null for an unknown id as well as for a control that is not a push button;
    // both are ignored.
    if (auto* button = qobject_cast<QPushButton*>(detail::ControlWidget(id))) {
        button->setDefault(true);
    }
}

bool CreateProgressBar(int id, int x, int y, int width, int height, bool marquee) {
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    if (marquee) {
        // A range of 0 to 0 is the toolkit's indeterminate (busy) mode; it animates itself.
        bar->setRange(0, 0);
    } else {
        bar->setRange(0, 100);
    }
    return Register(id, bar, x, y, width, height);
}

bool CreateContainer(int id, int x, int y, int width, int height, unsigned flags) {
    auto* frame = new QFrame;
    ApplyFrame(frame, flags);
    return Register(id, frame, x, y, width, height);
}

// An unknown id pushes nothing, while EndContainer pops without checking. Pair the two calls only
// for a container that was really created.
void BeginContainer(int id) {
    if (QWidget* container = detail::ControlWidget(id)) {
        detail::PushContainer(container);
    }
}

void EndContainer() {
    detail::PopContainer();
}

// Both children must already be registered, so create them before the splitter. If either is
// missing, nothing is made and false is returned.
bool CreateSplitter(int id, int x, int y, int width, int height, int firstChild, int secondChild) {
    QWidget* first = detail::ControlWidget(firstChild);
    QWidget* second = detail::ControlWidget(secondChild);
    if (first == nullptr || second == nullptr) {
        return false;
    }
    auto* splitter = new detail::Splitter(first, second);
    return Register(id, splitter, x, y, width, height);
}

bool ControlExists(int id) {
    return detail::ControlWidget(id) != nullptr;
}

void SetControlText(int id, const std::string& text) {
    QWidget* widget = detail::ControlWidget(id);
    // The casts choose by widget class, whichever function created the control. Setting a field's
    // text this way does not emit textEdited, so an edit field queues no Change for it.
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        KeepProgramText(field, text);
        field->setText(detail::ToQt(text));
        // A field the user types in goes on after the text; one that shows a path, from its
        // start.
        field->setCursorPosition(field->isReadOnly() ? 0 : static_cast<int>(field->text().size()));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        // The kept text is the unwrapped original; the shown one is broken afresh for the label's
        // present font and room.
        KeepProgramText(label, text);
        label->setText(detail::LabelText(text, label->font(), detail::TextRoom(label)));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(detail::ToQt(text));
    }
}

std::string ControlText(int id) {
    QWidget* widget = detail::ControlWidget(id);
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        // The program's bytes as long as the field still shows them.
        const std::string kept = ProgramText(field);
        // A path with a stray byte shows a replacement character; as long as the field shows that
        // same conversion, the original bytes come back. Once the user has typed a letter the two
        // differ, and the text is converted from what the field shows.
        return field->text() == detail::ToQt(kept) ? kept : detail::FromQt(field->text());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return detail::FromQt(button->text());
    }
    // Labels return the text as the program gave it, without the line breaks added for display.
    return widget ? ProgramText(widget) : std::string();
}

void SetControlBackground(int id, Rgb colour) {
    QWidget* widget = detail::ControlWidget(id);
    if (widget == nullptr) {
        return;
    }
    // The palette is copied, changed and set back so that its other colours survive. Labels and
    // frames paint with Window, line edits with Base, hence both roles.
    QPalette colours = widget->palette();
    const QColor qColour = detail::ToQColor(colour);
    colours.setColor(QPalette::Window, qColour);
    colours.setColor(QPalette::Base, qColour);
    widget->setPalette(colours);
    // Without this a plain label or frame would not paint its background colour at all.
    widget->setAutoFillBackground(true);
    widget->setProperty("kvBackground", qColour);
}

Rgb ControlBackground(int id) {
    QWidget* widget = detail::ControlWidget(id);
    if (widget == nullptr) {
        return {};
    }
    // A control whose background was never set yields an invalid QColor, whose components read as
    // 0, so the answer is black and not the colour on screen.
    const QColor colour = widget->property("kvBackground").value<QColor>();
    return Rgb{colour.red(), colour.green(), colour.blue()};
}

void SetControlTextColour(int id, Rgb colour) {
    QWidget* widget = detail::ControlWidget(id);
    if (widget == nullptr) {
        return;
    }
    QPalette colours = widget->palette();
    // Labels draw with WindowText and line edits with Text; setting both lets one function serve
    // either kind.
    colours.setColor(QPalette::WindowText, detail::ToQColor(colour));
    colours.setColor(QPalette::Text, detail::ToQColor(colour));
    widget->setPalette(colours);
}

Rgb ControlTextColour(int id) {
    QWidget* widget = detail::ControlWidget(id);
    if (widget == nullptr) {
        return {};
    }
    // Reading one role is enough, since the setter gives both the same colour. If none was set,
    // this is the colour the widget has from its inherited palette.
    const QColor colour = widget->palette().color(QPalette::WindowText);
    return Rgb{colour.red(), colour.green(), colour.blue()};
}

void SetControlFont(int id, FontHandle font) {
    QWidget* widget = detail::ControlWidget(id);
    const auto& fonts = Fonts();
    // Handle 3 picks index 2. Zero, negative or too large handles leave the present font in place.
    if (widget != nullptr && font > 0 && font <= static_cast<int>(fonts.size())) {
        widget->setFont(fonts[static_cast<std::size_t>(font - 1)]);
    }
}

void SetControlToolTip(int id, const std::string& text) {
    if (QWidget* widget = detail::ControlWidget(id)) {
        widget->setToolTip(detail::ToQt(text));
        // Shares the accessible description with SetAccessibleText, so whichever call comes last
        // decides what a screen reader hears.
        widget->setAccessibleDescription(detail::ToQt(text));
    }
}

std::string ControlToolTip(int id) {
    QWidget* widget = detail::ControlWidget(id);
    return widget ? detail::FromQt(widget->toolTip()) : std::string();
}

// Each value can be left alone separately by passing kUnchanged. Positions are relative to the
// parent widget, so inside a container they count from its corner.
void MoveControl(int id, int x, int y, int width, int height) {
    QWidget* widget = detail::ControlWidget(id);
    if (widget == nullptr) {
        return;
    }
    const QRect current = widget->geometry();
    widget->setGeometry(x == kUnchanged ? current.x() : x, y == kUnchanged ? current.y() : y,
                        width == kUnchanged ? current.width() : width,
                        height == kUnchanged ? current.height() : height);
}

Geometry ControlGeometry(int id) {
    QWidget* widget = detail::ControlWidget(id);
    if (widget == nullptr) {
        return {};
    }
    const QRect r = widget->geometry();
    return Geometry{r.x(), r.y(), r.width(), r.height()};
}

void SetAccessibleText(int id, const std::string& name, const std::string& description) {
    if (QWidget* widget = detail::ControlWidget(id)) {
        widget->setAccessibleName(detail::ToQt(name));
        // An empty description keeps the earlier one, for instance that set from the tool tip.
        if (!description.empty()) {
            widget->setAccessibleDescription(detail::ToQt(description));
        }
    }
}

FontHandle CreateFontHandle(const std::string& family, int points, bool bold) {
    QFont font = detail::FontFor(detail::ToQt(family));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With 96 dpi, also assumed when there is no screen, 8 points give 8 x 96 / 72 = 10.67, plus
    // 0.5 cut to 11 pixels. The lower bound of 1 is needed because Qt rejects a pixel size of zero
    // or less.
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // The character height in device pixels is points x dpi / 72, rounded as the system does.
    font.setPixelSize(std::max(1, static_cast<int>(points * dpi / 72.0 + 0.5)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::PreferQuality);
    Fonts().push_back(font);
    // The size after appending is the new font's handle, so the first is 1 and 0 never names a
    // font. Equal requests are not merged; each call adds an entry, so keep the handle for reuse.
    return static_cast<FontHandle>(Fonts().size());
}

}  // namespace platform
