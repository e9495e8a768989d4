#include "tablefile.h"

#include <QStringEncoder>

#include "common/errors.h"
#include "tablepaths.h"

namespace {

constexpr char CtrlZ = 26;

QString noDecoderText(const char *encoding)
{
    return QStringLiteral("Нет декодера кодировки %1: таблицы не могут быть прочитаны")
        .arg(QLatin1String(encoding));
}

} // namespace

TextLineReader::TextLineReader(const QString &path, TextFileKind kind, const char *encoding)
    : decoder_(encoding), kind_(kind)
{
    if (!decoder_.isValid()) {
        failure_ = noDecoderText(encoding);
        return;
    }
    if (path.isEmpty()) {
        failure_ = QStringLiteral("Не задан файл таблицы");
        notFound_ = true;
        return;
    }
    if (!RegularFileExists(path)) {
        failure_ = QStringLiteral("Не найден файл \"%1\"").arg(path);
        notFound_ = true;
        return;
    }
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly))
        failure_ =
            QStringLiteral("Не удаётся открыть файл \"%1\": %2").arg(path, file_.errorString());
}

bool TextLineReader::next(QString &line)
{
    while (!ended_ && ok()) {
        if (file_.atEnd()) {
            ended_ = true;
            break;
        }
        QByteArray bytes = file_.readLine();
        ++number_;
        if (kind_ == TextFileKind::Table) {
            if (const auto end = bytes.indexOf(CtrlZ); end >= 0) {
                bytes.truncate(end);
                ended_ = true;
            }
        }
        if (bytes.endsWith('\n'))
            bytes.chop(bytes.endsWith("\r\n") ? 2 : 1);
        if (bytes.isEmpty() && kind_ == TextFileKind::Table)
            continue;
        line = decoder_.decode(bytes);
        return true;
    }
    file_.close();
    return false;
}

TextFileLines ReadTextFileLines(const QString &path, TextFileKind kind, const char *encoding)
{
    TextFileLines result;
    TextLineReader reader(path, kind, encoding);
    result.failure = reader.failure();
    result.notFound = reader.notFound();
    QString line;
    while (reader.next(line)) {
        result.lines.append(line);
        result.numbers.append(reader.lineNumber());
    }
    if (kind == TextFileKind::SpeciesList) {
        while (!result.lines.isEmpty() && result.lines.back().isEmpty()) {
            result.lines.removeLast();
            result.numbers.removeLast();
        }
    }
    return result;
}

QString DecodeWindows1251(const QByteArray &bytes)
{
    QStringDecoder decoder(TableEncoding);
    if (!decoder.isValid())
        throw Error(noDecoderText(TableEncoding));
    return decoder.decode(bytes);
}

QByteArray EncodeWindows1251(const QString &text)
{
    QStringEncoder encoder(TableEncoding);
    return encoder.encode(text);
}
