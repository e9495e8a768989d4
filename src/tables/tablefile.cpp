#include "tablefile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "tablepaths.h"

namespace {

constexpr char CtrlZ = 26;

QStringList splitLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // A final line break adds no line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

} // namespace

QString DecodeWindows1251(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

QByteArray EncodeWindows1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

TextFileLines ReadTextFileLines(const QString &path, TextFileKind kind)
{
    TextFileLines result;
    if (path.isEmpty()) {
        result.failure = QStringLiteral("Не задан файл таблицы");
        return result;
    }
    if (!RegularFileExists(path)) {
        result.failure = QStringLiteral("Не найден файл \"%1\"").arg(path);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.failure =
            QStringLiteral("Не удаётся открыть файл \"%1\": %2").arg(path, file.errorString());
        return result;
    }
    QByteArray bytes = file.readAll();
    file.close();
    if (kind == TextFileKind::Table) {
        const auto end = bytes.indexOf(CtrlZ);
        if (end >= 0)
            bytes.truncate(end);
    }
    result.lines = splitLines(DecodeWindows1251(bytes));
    if (kind == TextFileKind::Table) {
        result.lines.removeIf([](const QString &line) { return line.isEmpty(); });
    } else {
        while (!result.lines.isEmpty() && result.lines.back().isEmpty())
            result.lines.removeLast();
    }
    return result;
}
