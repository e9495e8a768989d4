#pragma once
// The program's own pictures, drawn in code: the three tool buttons and the emblem; and the
// program's icon, the one the desktop shows for it.

#include <QIcon>
#include <QPixmap>

QIcon DeleteRowIcon();
QIcon InsertRowIcon();
QIcon ExportIcon();
QPixmap ProgramEmblem();

/// The icon of the desktop theme named after the program (installed with it), or the same
/// pictures built into the program when the theme has none.
QIcon ProgramIcon();
