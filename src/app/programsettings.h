#pragma once
// The program's own settings, one file for the user whatever the window or dialog asks.

#include <QSettings>

inline QSettings ProgramSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("derbal"),
                     QStringLiteral("derbal"));
}
