// The single-line field the user types in.
#include <QLineEdit>

#include "platform/controls.h"
#include "platform/qt/control_events.h"
#include "platform/qt/text.h"

namespace platform {

bool CreateEditField(int id, int x, int y, int width, int height, const std::string& text,
                     unsigned flags) {
    auto* field = new QLineEdit(detail::ToQt(text));
    // The program's bytes, read back as long as the field shows them (controls.cpp).
    field->setProperty("kvText", QByteArray::fromStdString(text));
    field->setFrame((flags & (kBorderSunken | kBorderSingle)) != 0);
    // Edited is the user's typing, never the program's setText.
    QObject::connect(field, &QLineEdit::textEdited, field, [id, field] {
        detail::PostControlEvent(id, field, ControlEventType::Change);
    });
    return detail::PlaceNewControl(id, field, x, y, width, height);
}

}  // namespace platform
