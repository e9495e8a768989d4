#pragma once
// The program's own pictures, drawn in code: the three tool buttons and the emblem.

#include <QIcon>
#include <QPixmap>

QIcon DeleteRowIcon();
QIcon InsertRowIcon();
QIcon ExportIcon();
QPixmap ProgramEmblem();
