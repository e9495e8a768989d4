#pragma once
// Writing small table files for tests: texts are given in UTF-8 and written in windows-1251,
// with "\t" for tabs and "\r\n" or "\n" as the test needs.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "tables/tablefile.h"

inline void WriteTableFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(EncodeWindows1251(text));
}

inline void WriteRawFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}
