#pragma once
// What every window of the program shares: the dialog font at a pixel size, and the place of a
// window opened in the middle of the screen.

#include <QFont>

class QWidget;

/// The standard sans-serif dialog font at the given character height in pixels: "MS Sans Serif"
/// where there is one, otherwise a face of similar metrics.
QFont DialogFont(int pixelSize, bool bold = false, bool italic = false);

/// Moves a top-level window to the centre of the screen it is on.
void CenterOnScreen(QWidget *window);
