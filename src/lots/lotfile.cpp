#include "lotfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringTokenizer>

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"

namespace {

const QString Signature = QStringLiteral("Дербаль: партия лесоматериалов");
constexpr int Version = 1;
const QString CategoryHeading = QStringLiteral("Разряд");
constexpr int Fields = ItemColumnCount + 1;

// The characters a text in a lot file writes with a backslash, and the letter after it.
constexpr std::pair<char16_t, char16_t> Escapes[] = {
    {u'\\', u'\\'}, {u'\t', u't'}, {u'\n', u'n'}, {u'\r', u'r'}};

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const auto *e = std::find_if(std::begin(Escapes), std::end(Escapes),
                                     [c](const auto &pair) { return pair.first == c.unicode(); });
        if (e == std::end(Escapes)) {
            out += c;
        } else {
            out += u'\\';
            out += QChar(e->second);
        }
    }
    return out;
}

// The text of an escaped field; nullopt when a backslash stands before anything else.
std::optional<QString> unescaped(QStringView field)
{
    if (!field.contains(u'\\'))
        return field.toString();
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != u'\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        const QChar letter = field[i];
        const auto *e =
            std::find_if(std::begin(Escapes), std::end(Escapes),
                         [letter](const auto &pair) { return pair.second == letter.unicode(); });
        if (e == std::end(Escapes))
            return std::nullopt;
        out += QChar(e->first);
    }
    return out;
}

// Why a save failed, in words a user can act on.
QString reasonOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись в эту папку");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диске нет места");
    case EROFS:
        return QStringLiteral("диск только для чтения");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("такой папки нет");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

[[noreturn]] void saveFailed(const QString &path, int error)
{
    throw Error(QStringLiteral("Не удаётся сохранить файл «%1»: %2").arg(path, reasonOf(error)));
}

LotParse failure(int line, const QString &error)
{
    LotParse parse;
    parse.line = line;
    parse.error = error;
    return parse;
}

} // namespace

QByteArray LotFileText(const Lot &lot)
{
    QString text;
    text.reserve(64 + lot.rows.size() * 64);
    text += Signature + QStringLiteral("\tверсия %1\n").arg(Version);
    text += QStringLiteral("Материал\t") + MaterialName(lot.material) + u'\n';
    text += QStringLiteral("Строк\t%1\n").arg(lot.rows.size());
    text += ItemColumnHeadings.join(u'\t') + u'\t' + CategoryHeading + u'\n';
    for (qsizetype r = 0; r < lot.rows.size(); ++r) {
        for (int c = 0; c < ItemColumnCount; ++c) {
            text += escaped(lot.rows[r].value(c));
            text += u'\t';
        }
        if (const int category = lot.categories.value(r); category > 0)
            text += QString::number(category);
        text += u'\n';
    }
    return text.toUtf8();
}

LotParse ParseLotFile(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return failure(0, QStringLiteral("это двоичный файл, а не файл партии"));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return failure(0, QStringLiteral("текст не в кодировке UTF-8: это не файл партии"));
    // The lines are views into the text: a lot of 10,000 rows is read without copying them.
    QList<QStringView> lines;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.append(line);
    }
    if (!lines.isEmpty() && lines.back().isEmpty() && text.endsWith(u'\n'))
        lines.removeLast();

    // The first line names the format and its version.
    const QStringList first = lines.value(0).toString().split(u'\t');
    if (first.value(0) != Signature || !first.value(1).startsWith(QStringLiteral("версия ")))
        return failure(1, QStringLiteral("это не файл партии Дербаля"));
    const IntegerParse version = ParseInteger(first.value(1).mid(7));
    if (!version.ok() || version.value < 1)
        return failure(1, QStringLiteral("непонятная версия формата «%1»").arg(first.value(1)));
    if (version.value > Version)
        return failure(1, QStringLiteral("файл записан в формате версии %1, а эта программа "
                                         "читает версию %2: нужна более новая программа")
                              .arg(version.value)
                              .arg(Version));

    LotParse parse;
    const QStringList material = lines.value(1).toString().split(u'\t');
    if (lines.size() < 2 || material.value(0) != QStringLiteral("Материал"))
        return failure(2, QStringLiteral("нет строки «Материал»"));
    const std::optional<Material> known = MaterialNamed(material.value(1));
    if (!known || material.size() != 2)
        return failure(2, QStringLiteral("неизвестный материал «%1»").arg(material.value(1)));
    parse.lot.material = *known;

    const QStringList count = lines.value(2).toString().split(u'\t');
    const IntegerParse rows = ParseInteger(count.value(1));
    if (count.value(0) != QStringLiteral("Строк") || count.size() != 2 || !rows.ok() ||
        rows.value < 1)
        return failure(3, QStringLiteral("нет строки «Строк» с числом строк партии"));
    if (lines.value(3) != QString(ItemColumnHeadings.join(u'\t') + u'\t' + CategoryHeading))
        return failure(4, QStringLiteral("не та строка заголовков таблицы"));

    // Counted wide: a count near the integer limit must not wrap around.
    const qsizetype whole = LotLinesBeforeRows + qsizetype(rows.value);
    if (lines.size() < whole)
        return failure(static_cast<int>(lines.size()) + 1,
                       QStringLiteral("файл обрывается: строк партии %1 из %2")
                           .arg(lines.size() - LotLinesBeforeRows)
                           .arg(rows.value));
    if (lines.size() > whole)
        return failure(static_cast<int>(whole) + 1,
                       QStringLiteral("после последней строки партии ещё есть текст"));

    parse.lot.rows.reserve(rows.value);
    parse.lot.categories.reserve(rows.value);
    for (int n = LotLinesBeforeRows; n < static_cast<int>(whole); ++n) {
        const int line = n + 1;
        const QList<QStringView> fields = lines[n].split(u'\t');
        if (fields.size() != Fields)
            return failure(line,
                           QStringLiteral("полей %1, а нужно %2").arg(fields.size()).arg(Fields));
        QStringList cells;
        for (int c = 0; c < ItemColumnCount; ++c) {
            const std::optional<QString> cell = unescaped(fields[c]);
            if (!cell)
                return failure(line,
                               QStringLiteral("обратная косая черта не перед \\\\, t, n или r "
                                              "в поле %1")
                                   .arg(c + 1));
            cells.append(*cell);
        }
        const QString &length = cells[LengthCol];
        if (length != QStringLiteral("нет") && !ParseDecimal(length).ok())
            return failure(line, QStringLiteral("длина «%1» не число").arg(length));
        if (!ParseInteger(cells[DiameterCol]).ok())
            return failure(line,
                           QStringLiteral("диаметр «%1» не целое число").arg(cells[DiameterCol]));
        const IntegerParse pieces = ParseInteger(cells[CountCol]);
        if (!pieces.ok() || pieces.value < 1 || pieces.value > 100)
            return failure(
                line,
                QStringLiteral("количество «%1» не целое число от 1 до 100").arg(cells[CountCol]));
        // A count typed by hand without the grid's blanks is read as the grid writes it.
        cells[CountCol] = FormatInteger(pieces.value, 6);
        int categoryNumber = 0;
        if (!fields[ItemColumnCount].isEmpty()) {
            const QString text = fields[ItemColumnCount].toString();
            const IntegerParse category = ParseInteger(text);
            if (!category.ok() || category.value < 1 || category.value > 255)
                return failure(line,
                               QStringLiteral("разряд «%1» не целое число от 1 до 255").arg(text));
            categoryNumber = category.value;
        }
        parse.lot.rows.append(cells);
        parse.lot.categories.append(categoryNumber);
    }
    return parse;
}

LotParse ReadLotFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return failure(0, QStringLiteral("такого файла нет"));
    if (!file.open(QIODevice::ReadOnly))
        return failure(0, QStringLiteral("файл не открывается: ") + file.errorString());
    return ParseLotFile(file.readAll());
}

QString LotErrorText(const QString &path, const LotParse &parse)
{
    if (parse.line == 0)
        return QStringLiteral("Не удаётся открыть партию «%1»: %2").arg(path, parse.error);
    return QStringLiteral("Не удаётся открыть партию «%1»: строка %2: %3")
        .arg(path)
        .arg(parse.line)
        .arg(parse.error);
}

void WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QByteArray directory = QFile::encodeName(info.absolutePath());
    QByteArray temporary =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        saveFailed(path, errno);
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        saveFailed(path, error);
    };
    // The new file keeps the old one's permissions; a first save gets the usual ones.
    struct stat old {};
    const mode_t mode =
        ::stat(QFile::encodeName(path).constData(), &old) == 0 ? (old.st_mode & 07777) : [] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return static_cast<mode_t>(0666 & ~mask);
        }();
    if (::fchmod(fd, mode) != 0)
        fail(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        done += n;
    }
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        saveFailed(path, error);
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        saveFailed(path, error);
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(directory.constData(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void SaveLotFile(const QString &path, const Lot &lot)
{
    WriteFileAtomically(path, LotFileText(lot));
}
