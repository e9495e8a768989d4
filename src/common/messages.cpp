/*
 * Cuts the executable's name at its last dot: "a.b.exe" gives "a.b".
 */
#include "messages.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationTitle()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
