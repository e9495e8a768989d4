/*
 * Turns a file's bytes into decoded lines. The constructor checks the code page, then the path,
 * then opens the file, and the first failure makes every later next() return false. next() takes
 * raw bytes from takeLine(), applies the rules of the file kind and decodes through a table shared
 * by all readers. ReadTextFileLines() drives the same reader to the end and keeps each line paired
 * with its number.
 */
#include "tablefile.h"

#include <array>
#include <cstring>

#include <QStringDecoder>
#include <QStringEncoder>

#include "common/errors.h"
#include "tablefolder.h"

namespace {

constexpr char CtrlZ = 26;

QString noDecoderText(const char *encoding)
{
    return QStringLiteral("Нет декодера кодировки %1: таблицы не могут быть прочитаны")
        .arg(QLatin1String(encoding));
}

// The characters of a single-byte code page, made once by its decoder: a line is then decoded
// by looking its bytes up. Null when the system has no decoder for it.
const char16_t *codePageTable(const char *encoding)
{
    using Table = std::array<char16_t, 256>;
    // The lambda runs on the first call only; later calls reuse the finished array. Without a
    // decoder the array stays all zeros, which the test of 'A' below detects.
    static const Table windows1251 = [] {
        Table table{};
        QStringDecoder decoder(TableEncoding);
        if (!decoder.isValid())
            return Table{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString c = decoder.decode(QByteArrayView(&byte, 1));
            table[b] = c.size() == 1 ? c[0].unicode() : u'\uFFFD';
        }
        return table;
    }();
    if (std::strcmp(encoding, TableEncoding) != 0 || windows1251[u'A'] != u'A')
        return nullptr;
    return windows1251.data();
}

// One byte gives one character, so the text has the length of the bytes. The table must not be
// null.
QString decodeWith(const char16_t *table, QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    // The cast keeps the index in 0–255: where char is signed, byte 0xC0 would otherwise index at
    // -64.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(table[static_cast<unsigned char>(bytes[i])]);
    return text;
}

constexpr qsizetype ReadBlock = 64 * 1024;

} // namespace

TextLineReader::TextLineReader(const QString &path, TextFileKind kind, const char *encoding)
    : table_(codePageTable(encoding)), kind_(kind)
{
    if (!table_) {
        failure_ = noDecoderText(encoding);
        return;
    }
    if (path.isEmpty()) {
        failure_ = QStringLiteral("Не задан файл таблицы");
        notFound_ = true;
        return;
    }
    // Checked before opening, so a directory also counts as not found.
    if (!RegularFileExists(path)) {
        failure_ = QStringLiteral("Не найден файл \"%1\"").arg(path);
        notFound_ = true;
        return;
    }
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly))
        failure_ = QStringLiteral("Не удаётся открыть файл \"%1\": %2")
                       .arg(path, ReadFailureText(path, file_.errorString()));
}

// The view points into buffer_, so it holds only until the next call, which may move or resize the
// buffer.
bool TextLineReader::takeLine(QByteArrayView &line)
{
    for (;;) {
        const qsizetype end = buffer_.indexOf('\n', start_);
        if (end >= 0) {
            line = QByteArrayView(buffer_).sliced(start_, end + 1 - start_);
            start_ = end + 1;
            return true;
        }
        // No line break in what is left: read on, or take the rest as the last line.
        buffer_.remove(0, start_);
        // The unfinished line now starts the buffer and the next block is joined to it. With
        // "ab\ncd", "ab\n" goes out first, then "cd" is moved to the front and returned when
        // nothing more can be read.
        start_ = 0;
        const qsizetype had = buffer_.size();
        buffer_.resize(had + ReadBlock);
        const qint64 got = file_.read(buffer_.data() + had, ReadBlock);
        // read() gives -1 on an error; the clamp keeps the size from falling below the bytes
        // already held.
        buffer_.resize(had + std::max<qint64>(got, 0));
        if (got <= 0) {
            if (buffer_.isEmpty())
                return false;
            line = QByteArrayView(buffer_);
            start_ = buffer_.size();
            return true;
        }
    }
}

bool TextLineReader::next(QString &line)
{
    QByteArrayView bytes;
    while (!ended_ && ok()) {
        if (!takeLine(bytes)) {
            ended_ = true;
            break;
        }
        ++number_;
        if (kind_ == TextFileKind::Table) {
            if (const auto end = bytes.indexOf(CtrlZ); end >= 0) {
                // Text before the Ctrl-Z is still returned as a last line; if there is none, the
                // empty line is skipped and the loop ends.
                bytes = bytes.first(end);
                ended_ = true;
            }
        }
        if (bytes.endsWith('\n'))
            bytes.chop(bytes.endsWith("\r\n") ? 2 : 1);
        if (bytes.isEmpty() && kind_ == TextFileKind::Table)
            continue;
        line = decodeWith(table_, bytes);
        return true;
    }
    file_.close();
    buffer_.clear();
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
        // Only the end is trimmed, since removing an empty line in the middle would shift later
        // species numbers. Both lists shrink together to stay parallel.
        while (!result.lines.isEmpty() && result.lines.back().isEmpty()) {
            result.lines.removeLast();
            result.numbers.removeLast();
        }
    }
    return result;
}

QByteArray EncodeWindows1251(const QString &text)
{
    QStringEncoder encoder(TableEncoding);
    // encode() yields a lazy result tied to the encoder; the return type converts it to bytes
    // while the encoder still exists.
    return encoder.encode(text);
}
