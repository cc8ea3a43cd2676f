// The faces that carry the program's texts on the Linux desktop.
//
// The window's pixel layout was made for the Windows dialog font, whose texts are as wide as
// Arial's. Liberation Sans has Arial's metrics, so every fixed text keeps the room it was given;
// its narrow face takes over in a field whose text would otherwise be cut.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace platform::detail {

inline constexpr char kInterfaceFace[] = "Liberation Sans";
inline constexpr char kNarrowFace[] = "Liberation Sans Narrow";
// Pictographs in file names are drawn from the colour emoji face before any other fallback, whose
// black and white glyphs would otherwise win for some of them.
inline constexpr char kEmojiFace[] = "Noto Color Emoji";
// The size of the Windows dialog font the layout was made for.
inline constexpr int kInterfacePoints = 8;

// The toolkit's default font: the interface face at the dialog font's size.
QFont InterfaceFont();
// The face that serves `family` here: Arial's metric twin for Arial, otherwise `family` itself.
QString FaceFor(const QString& family);
// A font of `family` as served here (see FaceFor), colour emoji included.
QFont FontFor(const QString& family);
// The same font in the narrow face (same size, weight and style).
QFont NarrowTwin(const QFont& font);

// How wide one line of `text` is when drawn in `font`, overhanging glyph edges included.
int LineWidth(const QFont& font, const QString& text);
// How many pixels one line of text has inside `widget` (a label, a read-only field, a push
// button) before it is cut.
int TextRoom(const QWidget* widget);

}  // namespace platform::detail
