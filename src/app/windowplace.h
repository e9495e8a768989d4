#pragma once
// Small helpers shared by the windows: the dialog font at a pixel size, centring on the screen.

#include <QFont>

class QWidget;

/// The standard sans-serif dialog font at the given character height in pixels.
QFont DialogFont(int pixelSize);

/// Moves a top-level window to the centre of the screen it is on.
void CenterOnScreen(QWidget *window);
