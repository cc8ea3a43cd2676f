// Inside the toolkit layer: the tables that map the program's numbers to Qt objects.
#pragma once

#include <QIcon>
#include <QImage>
#include <QWidget>

#include "platform/types.h"

namespace platform::detail {

// The top-level widget of window `window`, nullptr when it is not open.
QWidget* WindowWidget(int window);
// The number of the window that `widget` belongs to, -1 when none.
int WindowNumberOf(const QWidget* widget);

// Registers a control made by any part of the layer: it becomes a child of the current parent
// (the window chosen with UseWindowForControls, or the open container), is placed at the given
// client coordinates and shown. An existing control of the same number is replaced.
void RegisterControl(int id, QWidget* widget, int x, int y, int width, int height);
QWidget* ControlWidget(int id);
// The number of the window the control belongs to, -1 when unknown.
int ControlWindow(int id);
QWidget* CurrentControlParent();
int CurrentControlWindow();
void SetCurrentControlWindow(int window);
void PushContainer(QWidget* container);
void PopContainer();
// Forgets the controls of a window being destroyed.
void ForgetControlsOf(int window);

ImageHandle RegisterImage(const QImage& image);
QImage ImageOf(ImageHandle handle);
QIcon IconOf(ImageHandle handle);
// The picture scaled (smoothly, keeping its aspect) into a square cell of `cell` pixels.
QPixmap PixmapInCell(ImageHandle handle, int cell);

QColor ToQColor(Rgb colour);

}  // namespace platform::detail
