#include "lotfile.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <variant>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"

namespace {

const QString Signature = QStringLiteral("Дербаль: партия лесоматериалов");
// A lot without logs is written in version 2, which older programs read; one with logs in 3.
constexpr int Version = 3;
constexpr int VersionWithoutLogs = 2;
// The headings of the rows' columns are the file's own: a heading of the grid may be reworded
// without a lot file written before failing to open.
const QStringList RowHeadings{QStringLiteral("Порода"),
                              QStringLiteral("Длина, м."),
                              QStringLiteral("Диаметр, см."),
                              QStringLiteral("Кол-во, ед."),
                              QStringLiteral("Объём ед., м.куб."),
                              QStringLiteral("Объём всех, м.куб."),
                              QStringLiteral("Разряд")};
constexpr int Fields = ItemColumnCount + 1;
const QString LogCountName = QStringLiteral("Записей пересчёта");
const QStringList LogHeadings{QStringLiteral("Время"),      QStringLiteral("Порода"),
                              QStringLiteral("Длина, м."),  QStringLiteral("Диаметр, см."),
                              QStringLiteral("Замер, см."), QStringLiteral("Кол-во, ед."),
                              QStringLiteral("Разряд")};
enum LogField {
    TimeField,
    SpeciesField,
    LengthField,
    DiameterField,
    MeasuredField,
    PiecesField,
    CategoryField,
    LogFields
};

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

// The field of a text: escaped, and in double quotes when it stands in them itself, so that it
// does not read as a spreadsheet's quoted text.
QString written(const QString &text)
{
    QString field = escaped(text);
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        field = u'"' + field.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return field;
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
    text.reserve(64 + lot.rows.size() * 64 + lot.logs.size() * 64);
    text += Signature +
            QStringLiteral("\tверсия %1\n").arg(lot.logs.isEmpty() ? VersionWithoutLogs : Version);
    text += QStringLiteral("Материал\t") + MaterialName(lot.material) + u'\n';
    for (int f = 0; f < DetailFieldCount; ++f)
        text += DetailFieldName(DetailField(f)) + u'\t' + written(lot.details.values[f]) + u'\n';
    text += QStringLiteral("Строк\t%1\n").arg(lot.rows.size());
    text += RowHeadings.join(u'\t') + u'\n';
    for (const ItemRow &row : lot.rows) {
        for (int c = 0; c < ItemColumnCount; ++c) {
            text += written(ItemRowText(row, c));
            text += u'\t';
        }
        if (row.category > 0)
            text += QString::number(row.category);
        text += u'\n';
    }
    if (lot.logs.isEmpty())
        return text.toUtf8();
    text += LogCountName + QStringLiteral("\t%1\n").arg(lot.logs.size());
    text += LogHeadings.join(u'\t') + u'\n';
    for (const TallyLog &log : lot.logs) {
        text += LogTimeText(log.time, log.offset);
        text += u'\t';
        text += written(log.species.text());
        text += u'\t';
        text += written(log.length.text());
        text += u'\t';
        text += written(log.diameter.text());
        text += u'\t';
        text += MeasuredDiameterText(log.hundredths);
        text += u'\t';
        text += QString::number(log.pieces);
        text += u'\t';
        if (log.category > 0)
            text += QString::number(log.category);
        text += u'\n';
    }
    return text.toUtf8();
}

namespace {

// The fields of a line. A field in double quotes, as a spreadsheet writes text, is read without
// them (a doubled quote inside stands for one).
QList<QStringView> fieldsOf(QStringView line, QList<QString> &unquoted)
{
    QList<QStringView> fields = line.split(u'\t');
    for (QStringView &field : fields) {
        if (field.size() < 2 || !field.startsWith(u'"') || !field.endsWith(u'"'))
            continue;
        unquoted.append(field.mid(1, field.size() - 2)
                            .toString()
                            .replace(QStringLiteral("\"\""), QStringLiteral("\"")));
        field = unquoted.back();
    }
    return fields;
}

// The fields of a line of the head, without the empty ones a spreadsheet adds after them.
QStringList headFields(QStringView line)
{
    QList<QString> unquoted;
    unquoted.reserve(8);
    QStringList fields;
    for (QStringView field : fieldsOf(line, unquoted))
        fields.append(field.toString());
    while (fields.size() > 1 && fields.back().isEmpty())
        fields.removeLast();
    return fields;
}

// A whole number written in plain digits (blanks around allowed) from 1 to `most`; nullopt for
// anything else: a sign, a hexadecimal form, a point, an exponent.
std::optional<int> plainWholeNumber(QStringView text, int most)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < 1 || value > most)
        return std::nullopt;
    return static_cast<int>(value);
}

// A length in plain decimal digits with at most one point (blanks around allowed), no longer
// than a table's cell.
bool plainDecimal(QStringView text)
{
    text = text.trimmed();
    if (text.size() > TableCellLength)
        return false;
    bool digits = false;
    bool point = false;
    for (QChar c : text) {
        if (c == u'.' && !point)
            point = true;
        else if (c >= u'0' && c <= u'9')
            digits = true;
        else
            return false;
    }
    return digits;
}

// The lines of a lot file, as views into its bytes: a big lot is read a line at a time, never
// all of it as text at once.
class FileLines {
  public:
    explicit FileLines(QByteArrayView bytes)
    {
        lines_.reserve(bytes.count('\n') + 1);
        qsizetype start = 0;
        while (start <= bytes.size()) {
            qsizetype end = bytes.indexOf('\n', start);
            if (end < 0)
                end = bytes.size();
            QByteArrayView line = bytes.sliced(start, end - start);
            if (line.endsWith('\r'))
                line.chop(1);
            lines_.append(line);
            start = end + 1;
        }
        if (lines_.back().isEmpty() && bytes.endsWith('\n'))
            lines_.removeLast();
    }
    qsizetype size() const { return lines_.size(); }
    /// The text of line n (from 0); empty beyond the last. A byte order mark, which some editors
    /// write, is no part of the text.
    QString operator[](qsizetype n) const
    {
        if (n < 0 || n >= lines_.size())
            return QString();
        QString text = QString::fromUtf8(lines_[n]);
        if (n == 0 && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }

  private:
    QList<QByteArrayView> lines_;
};

// Whether the bytes are UTF-8 text, decoded a block of whole lines at a time.
bool isUtf8(QByteArrayView bytes)
{
    constexpr qsizetype Block = 1 << 20;
    QList<QChar> buffer;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = at + Block < bytes.size() ? bytes.indexOf('\n', at + Block) : -1;
        end = end < 0 ? bytes.size() : end + 1;
        buffer.resize(end - at + 1);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        utf8.appendToBuffer(buffer.data(), bytes.sliced(at, end - at));
        if (utf8.hasError())
            return false;
        at = end;
    }
    return true;
}

// The category of a row or a log: empty for none, else 1 to 255; nothing for another text.
std::optional<int> categoryOf(QStringView field)
{
    if (field.isEmpty())
        return 0;
    return plainWholeNumber(field, 255);
}

// Reads the fields of a line of a table that follows the head into `cells`: each views the
// line, or its unescaped text (kept in `unescapedCells`) when it holds a backslash. The error in
// words, or empty.
template <std::size_t N>
QString readCells(const QString &line, QList<QString> &unquoted, std::array<QStringView, N> &cells,
                  std::array<QString, N> &unescapedCells)
{
    const QList<QStringView> fields = fieldsOf(line, unquoted);
    if (fields.size() != qsizetype(N))
        return QStringLiteral("полей %1, а нужно %2").arg(fields.size()).arg(N);
    for (std::size_t c = 0; c < N; ++c) {
        cells[c] = fields[c];
        if (!fields[c].contains(u'\\'))
            continue;
        std::optional<QString> cell = unescaped(fields[c]);
        if (!cell)
            return QStringLiteral("обратная косая черта не перед \\\\, t, n или r в поле %1")
                .arg(c + 1);
        unescapedCells[c] = *std::move(cell);
        cells[c] = unescapedCells[c];
    }
    return QString();
}

// A number a spreadsheet of a Russian session saved back with a decimal comma ("6,5", "24,3"),
// read as with a point; another text as it stands. `buffer` keeps the text the view shows.
QStringView withPoint(QStringView text, QString &buffer)
{
    if (!text.contains(u',') || text.contains(u'.'))
        return text;
    buffer = text.toString();
    buffer.replace(u',', u'.');
    return plainDecimal(buffer) ? QStringView(buffer) : text;
}

// The fields a row and a log share, read: the length, the diameter, the pieces and the
// category. The error in words, or empty.
QString readCountedFields(QStringView length, QStringView diameter, QStringView count,
                          QStringView category, int &pieces, int &categoryNumber)
{
    if (length != u"нет" && !plainDecimal(length))
        return QStringLiteral("длина «%1» не число").arg(length);
    if (!plainWholeNumber(diameter, MaxDiameter))
        return QStringLiteral("диаметр «%1» не целое положительное число").arg(diameter);
    const std::optional<int> whole = plainWholeNumber(count, MaxLotCount);
    if (!whole)
        return QStringLiteral("количество «%1» не целое число от 1 до %2")
            .arg(count)
            .arg(MaxLotCount);
    const std::optional<int> number = categoryOf(category);
    if (!number)
        return QStringLiteral("разряд «%1» не целое число от 1 до 255").arg(category);
    pieces = *whole;
    categoryNumber = *number;
    return QString();
}

// What tells a row, and the logs of it, from another when the numbers are read as numbers: a
// length or a diameter written "4", "4.0" or "04" is one key.
struct NumberKey {
    quint32 species = 0;
    QString length, diameter;
    int category = 0; // -1: any
    bool operator==(const NumberKey &) const = default;
};

size_t qHash(const NumberKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.species, key.length, key.diameter, key.category);
}

// A plain decimal number without its leading and trailing zeros ("04.50" → "4.5", "4.0" → "4");
// another text trimmed.
QString numberKeyText(QStringView text)
{
    text = text.trimmed();
    if (!plainDecimal(text))
        return text.toString();
    qsizetype point = text.indexOf(u'.');
    QStringView whole = point < 0 ? text : text.left(point);
    QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    if (whole.isEmpty())
        whole = u"0";
    return fraction.isEmpty() ? whole.toString() : whole.toString() + u'.' + fraction.toString();
}

NumberKey numberKeyOf(const RowText &species, QStringView length, QStringView diameter,
                      int category)
{
    return {species.id(), numberKeyText(length), numberKeyText(diameter), category};
}

// The logs' count and headings after the rows, and the lines they fill: the first log's and the
// end's (counted from 0); a failure when they are not there.
std::optional<LotParse> readLogSection(const FileLines &lines, const LotFileLines &at,
                                       qsizetype &first, qsizetype &end)
{
    const int countLine = at.logCountLine();
    const QStringList count = headFields(lines[countLine - 1]);
    const bool none = count.value(1).trimmed() == u"0";
    const std::optional<int> logs = none ? 0 : plainWholeNumber(count.value(1), MaxTallyLogs);
    if (count.value(0) != LogCountName || count.size() != 2 || !logs)
        return failure(countLine, QStringLiteral("нет строки «%1» с числом записей до %2")
                                      .arg(LogCountName)
                                      .arg(MaxTallyLogs));
    if (headFields(lines[countLine]) != LogHeadings)
        return failure(countLine + 1, QStringLiteral("не та строка заголовков пересчёта"));
    first = at.logLine(1) - 1;
    end = first + *logs;
    if (lines.size() < end)
        return failure(static_cast<int>(lines.size()) + 1,
                       QStringLiteral("файл обрывается: записей пересчёта %1 из %2")
                           .arg(std::max<qsizetype>(lines.size() - first, 0))
                           .arg(*logs));
    if (lines.size() > end)
        return failure(static_cast<int>(end) + 1,
                       QStringLiteral("после последней записи пересчёта ещё есть текст"));
    return std::nullopt;
}

// The rows the logs of a lot file belong to. A log belongs to the row of its species, length,
// diameter and category, the numbers compared as numbers ("4" is the row's "4.0", as a
// spreadsheet writes it back); it takes the row's texts, so that whatever opening makes of the
// row it makes of its logs. The logs of a row may be fewer than its pieces (the rest counted by
// hand), never more.
class LogOwners {
  public:
    explicit LogOwners(const QList<ItemRow> &rows) : rows_(rows)
    {
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const ItemRow &row = rows[r];
            NumberKey key =
                numberKeyOf(row.species, row.length.text(), row.diameter.text(), row.category);
            const qsizetype firstRow = *rowOf_.insert(key, rowOf_.value(key, r));
            piecesLeft_[firstRow] += row.count;
            key.category = -1;
            if (!anyCategory_.contains(key))
                anyCategory_.insert(key, r);
        }
    }

    // The row of the log's cells; empty, with why, when the lot has none.
    std::optional<qsizetype> rowOf(const RowText &species, QStringView length, QStringView diameter,
                                   int category, QString &why)
    {
        const RowKey written{species.id(), RowText(length).id(), RowText(diameter).id(),
                             static_cast<quint8>(category)};
        if (const auto known = rowOfText_.constFind(written); known != rowOfText_.cend())
            return *known;
        NumberKey key = numberKeyOf(species, length, diameter, category);
        if (const auto found = rowOf_.constFind(key); found != rowOf_.cend())
            return *rowOfText_.insert(written, *found);
        const QString said =
            QStringLiteral("%1 %2 × %3").arg(species.text(), length.trimmed(), diameter.trimmed());
        key.category = -1;
        const auto other = anyCategory_.constFind(key);
        if (other == anyCategory_.cend()) {
            why = QStringLiteral("строки «%1» для записи пересчёта в партии нет").arg(said);
            return std::nullopt;
        }
        const auto named = [](int number) {
            return number == 0 ? QStringLiteral("без разряда")
                               : QStringLiteral("разряд %1").arg(number);
        };
        why = QStringLiteral("у записи пересчёта «%1» %2, а у её строки %3")
                  .arg(said, named(category), named(rows_[*other].category));
        return std::nullopt;
    }

    // Counts the log's pieces against its row's; false when the rows hold fewer.
    bool take(qsizetype row, qint64 pieces) { return (piecesLeft_[row] -= pieces) >= 0; }

  private:
    const QList<ItemRow> &rows_;
    QHash<NumberKey, qsizetype> rowOf_;       // → the first row of the key
    QHash<NumberKey, qsizetype> anyCategory_; // the key without its category → the first row
    QHash<qsizetype, qint64> piecesLeft_;     // of the rows of a key, by its first row
    QHash<RowKey, qsizetype> rowOfText_;      // a log's texts as written → its row, once found
};

// The logs after the rows (version 3): their count, their headings and a line each.
LotParse parseLogs(const FileLines &lines, const LotFileLines &at, LotParse parse)
{
    qsizetype first = 0, end = 0;
    if (std::optional<LotParse> wrong = readLogSection(lines, at, first, end))
        return *wrong;
    LogOwners owners(parse.lot.rows);
    parse.lot.logs.reserve(end - first);
    QList<QString> unquoted;
    std::array<QStringView, LogFields> cells;
    std::array<QString, LogFields> unescapedCells;
    QString lengthWithPoint, measuredWithPoint;
    for (qsizetype n = first; n < end; ++n) {
        const int line = static_cast<int>(n) + 1;
        unquoted.clear();
        const QString text = lines[n];
        if (const QString error = readCells(text, unquoted, cells, unescapedCells);
            !error.isEmpty())
            return failure(line, error);
        const std::optional<LogTime> time = ParseLogTime(cells[TimeField]);
        if (!time)
            return failure(line, QStringLiteral("время «%1» не вида 2026-12-31T10:15:00+03:00")
                                     .arg(cells[TimeField]));
        int pieces = 0, category = 0;
        cells[LengthField] = withPoint(cells[LengthField], lengthWithPoint);
        if (const QString error =
                readCountedFields(cells[LengthField], cells[DiameterField], cells[PiecesField],
                                  cells[CategoryField], pieces, category);
            !error.isEmpty())
            return failure(line, error);
        const std::optional<int> measured =
            ParseMeasuredDiameter(withPoint(cells[MeasuredField], measuredWithPoint));
        if (!measured)
            return failure(
                line, QStringLiteral("замер «%1» не диаметр вида 24.3").arg(cells[MeasuredField]));
        QString why;
        const std::optional<qsizetype> row = owners.rowOf(
            RowText(cells[SpeciesField]), cells[LengthField], cells[DiameterField], category, why);
        if (!row)
            return failure(line, why);
        const ItemRow &owner = parse.lot.rows[*row];
        if (!owners.take(*row, pieces))
            return failure(line,
                           QStringLiteral("брёвен «%1 %2 × %3» в пересчёте больше, чем в строках "
                                          "партии")
                               .arg(owner.species.text(), owner.length.text(),
                                    owner.diameter.text().trimmed()));
        TallyLog log;
        log.time = time->seconds;
        log.offset = time->offset;
        log.species = owner.species;
        log.length = owner.length;
        log.diameter = owner.diameter;
        log.hundredths = *measured;
        log.pieces = pieces;
        log.category = owner.category;
        parse.lot.logs.append(log);
    }
    return parse;
}

// The first line: the format and its version; a failure when it is no lot file's.
std::variant<int, LotParse> readVersion(const FileLines &lines)
{
    const QStringList first = headFields(lines[0]);
    if (first.value(0) != Signature || !first.value(1).startsWith(QStringLiteral("версия ")))
        return failure(1, QStringLiteral("это не файл партии Дербаля"));
    const std::optional<int> version = plainWholeNumber(QStringView(first[1]).mid(7), 1 << 30);
    if (!version || first.size() != 2)
        return failure(1, QStringLiteral("непонятная версия формата «%1»").arg(first.value(1)));
    if (*version > Version)
        return failure(1, QStringLiteral("файл записан в формате версии %1, а эта программа "
                                         "читает версию %2: нужна более новая программа")
                              .arg(*version)
                              .arg(Version));
    return *version;
}

// The material (line 2) and, since version 2, the details of the lot, one line each.
std::optional<LotParse> readHead(const FileLines &lines, int version, LotParse &parse)
{
    const QStringList material = headFields(lines[1]);
    if (lines.size() < 2 || material.value(0) != QStringLiteral("Материал"))
        return failure(2, QStringLiteral("нет строки «Материал»"));
    const std::optional<Material> known = MaterialNamed(material.value(1));
    if (!known || material.size() != 2)
        return failure(2, QStringLiteral("неизвестный материал «%1»").arg(material.value(1)));
    parse.lot.material = *known;
    const int detailLines = version >= 2 ? DetailFieldCount : 0;
    for (int f = 0; f < detailLines; ++f) {
        const int line = 3 + f;
        const QString name = DetailFieldName(DetailField(f));
        QList<QString> unquoted;
        const QString text = lines[line - 1]; // the fields view it
        const QList<QStringView> fields = fieldsOf(text, unquoted);
        if (fields.value(0) != name)
            return failure(line, QStringLiteral("нет строки «%1»").arg(name));
        // A spreadsheet may add empty fields after the value.
        if (fields.size() > 2 && !std::all_of(fields.begin() + 2, fields.end(),
                                              [](QStringView f) { return f.isEmpty(); }))
            return failure(line, QStringLiteral("в строке «%1» больше одного значения").arg(name));
        const std::optional<QString> value = unescaped(fields.value(1));
        if (!value)
            return failure(line, QStringLiteral("обратная косая черта не перед \\\\, t, n или r"));
        if (DetailField(f) == DetailField::MeasuredOn && !value->isEmpty() &&
            !QDate::fromString(*value, Qt::ISODate).isValid())
            return failure(line,
                           QStringLiteral("дата обмера «%1» не дата вида 2026-12-31").arg(*value));
        parse.lot.details.values[f] = *value;
    }
    return std::nullopt;
}

LotParse parseLot(QByteArrayView bytes)
{
    const FileLines lines(bytes);
    const std::variant<int, LotParse> read = readVersion(lines);
    if (const auto *wrong = std::get_if<LotParse>(&read))
        return *wrong;
    const std::optional<int> version = std::get<int>(read);
    LotParse parse;
    if (std::optional<LotParse> wrong = readHead(lines, *version, parse))
        return *wrong;
    const int detailLines = *version >= 2 ? DetailFieldCount : 0;
    const int countLine = 3 + detailLines;
    parse.linesBeforeRows = countLine + 1;

    const QStringList count = headFields(lines[countLine - 1]);
    const std::optional<int> rows =
        plainWholeNumber(count.value(1), std::numeric_limits<int>::max());
    if (count.value(0) != QStringLiteral("Строк") || count.size() != 2 || !rows)
        return failure(countLine, QStringLiteral("нет строки «Строк» с числом строк партии"));
    if (headFields(lines[countLine]) != RowHeadings)
        return failure(countLine + 1, QStringLiteral("не та строка заголовков таблицы"));

    // Counted wide: a count near the integer limit must not wrap around.
    const qsizetype whole = parse.linesBeforeRows + qsizetype(*rows);
    if (lines.size() < whole)
        return failure(static_cast<int>(lines.size()) + 1,
                       QStringLiteral("файл обрывается: строк партии %1 из %2")
                           .arg(lines.size() - parse.linesBeforeRows)
                           .arg(*rows));
    if (*version < 3 && lines.size() > whole)
        return failure(static_cast<int>(whole) + 1,
                       QStringLiteral("после последней строки партии ещё есть текст"));

    parse.lot.rows.reserve(*rows);
    QList<QString> unquoted;
    // The cells view the line, or their unescaped text when they hold a backslash.
    std::array<QStringView, Fields> cells;
    std::array<QString, Fields> unescapedCells;
    QString lengthWithPoint;
    for (int n = parse.linesBeforeRows; n < static_cast<int>(whole); ++n) {
        const int line = n + 1;
        unquoted.clear();
        const QString text = lines[n];
        if (const QString error = readCells(text, unquoted, cells, unescapedCells);
            !error.isEmpty())
            return failure(line, error);
        int pieces = 0, category = 0;
        cells[LengthCol] = withPoint(cells[LengthCol], lengthWithPoint);
        if (const QString error =
                readCountedFields(cells[LengthCol], cells[DiameterCol], cells[CountCol],
                                  cells[ItemColumnCount], pieces, category);
            !error.isEmpty())
            return failure(line, error);
        ItemRow row;
        row.species = RowText(cells[SpeciesCol]);
        row.length = RowText(cells[LengthCol]);
        row.diameter = RowText(cells[DiameterCol]);
        row.count = pieces; // written as the grid writes it, whatever its blanks in the file
        row.unitVolume = RowText(cells[UnitVolumeCol]);
        row.category = static_cast<quint8>(category);
        SetItemRowText(row, RowVolumeCol, cells[RowVolumeCol].toString());
        parse.lot.rows.append(row);
    }
    if (*version >= 3)
        return parseLogs(lines, {parse.linesBeforeRows, *rows}, std::move(parse));
    return parse;
}

} // namespace

LotParse ParseLotFile(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return failure(0, QStringLiteral("это двоичный файл, а не файл партии"));
    if (!isUtf8(bytes))
        return failure(0, QStringLiteral("текст не в кодировке UTF-8: это не файл партии"));
    // Whatever the file holds, reading it ends in a lot or in a message: never in a fault.
    try {
        return parseLot(bytes);
    } catch (const std::exception &e) {
        return failure(0, QStringLiteral("файл не читается: ") + QString::fromUtf8(e.what()));
    }
}

LotParse ReadLotFile(const QString &path)
{
    QFile file(path);
    const QFileInfo info(path);
    if (info.isDir())
        return failure(0, QStringLiteral("это папка, а не файл"));
    if (info.exists() && !info.isFile())
        return failure(0, QStringLiteral("это не обычный файл (канал или устройство)"));
    if (!info.exists())
        return failure(0, QStringLiteral("такого файла нет"));
    if (!file.open(QIODevice::ReadOnly))
        return failure(0, QStringLiteral("файл не открывается: ") +
                              ReadFailureText(path, file.errorString()));
    // The first line tells a lot file before the rest is read: a big file of another kind is not
    // read whole to find that out.
    const QByteArray head = file.peek(Signature.toUtf8().size() + 3);
    const QByteArray signature = Signature.toUtf8();
    const QByteArray unmarked = head.startsWith("\xEF\xBB\xBF") ? head.mid(3) : head;
    if (!unmarked.startsWith(signature) && !unmarked.startsWith('"' + signature))
        return head.contains('\0')
                   ? failure(0, QStringLiteral("это двоичный файл, а не файл партии"))
                   : failure(1, QStringLiteral("это не файл партии Дербаля"));
    if (file.size() > MaxLotFileBytes)
        return failure(0, QStringLiteral("файл больше %1 МБ: партию такого размера программа "
                                         "не открывает")
                              .arg(MaxLotFileBytes / (1024 * 1024)));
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

void SaveLotFile(const QString &path, const Lot &lot)
{
    WriteFileAtomically(path, LotFileText(lot));
}
