/*
 * Reads logs from delimited text in two steps. GuessLogListLayout works out encoding, separator,
 * heading and columns from the beginning of a file, and ReadLogList then goes through the whole
 * file line by line with that layout or one the user changed. Both split lines with
 * SplitLogListLine, so the preview shows the same fields the reading will use. A line with
 * unreadable values still becomes a log, with zeros in their place, and is left for the import
 * plan to refuse; binary data or missing columns fail the whole list.
 */
#include "loglist.h"

#include <cmath>

#include <QStringDecoder>

#include "common/itemrow.h"
#include "speciesnames.h"

namespace {

constexpr int PreviewLines = 10;

bool IsUtf8(QByteArrayView bytes, bool whole)
{
    // A character cut at the end of a beginning read is no fault.
    if (!whole)
        for (int cut = 0; cut < 3 && !bytes.isEmpty() && (uchar(bytes.back()) & 0x80); ++cut)
            bytes.chop(1);
    // The decoder works only when its result is turned into a QString, so the conversion is needed
    // before hasError() can tell anything.
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)QString(decoder(bytes));
    return !decoder.hasError();
}

std::optional<double> NumberIn(QString text)
{
    // Taken by value because it is edited: "1 250,5" becomes "1250.5". A text with both marks,
    // such as "1,250.5", ends with two points and is no number.
    text.replace(u',', u'.');
    text.remove(u' ');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Which column a heading names: 0 species, 1 length, 2 diameter, 3 pieces; -1 none. A heading
// is the word or begins with it ("Длина, м"); a short word must be the whole heading.
int ColumnNamed(const QString &heading)
{
    const QString name = FoldedSpeciesName(heading);
    // The rows stand in the order of ListColumn, since the row's index is returned as the column;
    // a new row or another order must be matched there.
    static const std::initializer_list<const char16_t *> words[] = {
        {u"порода", u"species", u"вид", u"treslag", u"tradslag", u"puulaji", u"baumart"},
        {u"длина", u"length", u"l"},
        {u"диаметр", u"diameter", u"d"},
        {u"кол-во", u"количество", u"шт", u"штук", u"число", u"count", u"pieces", u"pcs", u"qty",
         u"quantity", u"n"},
    };
    for (int column = 0; column < 4; ++column)
        for (const char16_t *word : words[column]) {
            const QString w = QString::fromUtf16(word);
            if (name == w || (w.size() >= 3 && name.startsWith(w)))
                return column;
        }
    return -1;
}

} // namespace

QStringList SplitLogListLine(const QString &line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            // Inside quotes a doubled quote stands for one, and a separator is plain text: "a;b";5
            // gives a;b and 5. Quoting does not carry over to the next line.
            if (quoted && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field.append(u'"');
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field.append(c);
        }
    }
    fields.append(field.trimmed());
    return fields;
}

LogListLayout GuessLogListLayout(const QByteArray &head)
{
    LogListLayout layout;
    layout.binary = head.contains('\0');
    QByteArrayView bytes(head);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Bytes that are not valid UTF-8 are taken as windows-1251; plain ASCII reads the same in
    // both.
    layout.encoding = IsUtf8(bytes, false) ? "UTF-8" : "windows-1251";
    QStringDecoder decoder(layout.encoding.constData());
    const QString text = decoder(bytes);
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = QString(line).remove(u'\r');
        if (!trimmed.trimmed().isEmpty())
            lines.append(trimmed);
        // Stops at eleven lines: a heading and ten for the preview.
        if (lines.size() > PreviewLines)
            break;
    }
    if (lines.isEmpty())
        return layout;
    const QString &first = lines.first();
    // The semicolon goes before the comma because of decimal commas: "Furu;5,54;20,1" must give
    // three fields, not break inside its numbers.
    layout.separator = first.contains(u'\t') ? u'\t' : first.contains(u';') ? u';' : u',';

    const QStringList firstFields = SplitLogListLine(first, layout.separator);
    // A heading line names a column, or holds no number at all.
    int named = 0;
    bool anyNumber = false;
    for (const QString &field : firstFields) {
        named += ColumnNamed(field) >= 0;
        anyNumber = anyNumber || NumberIn(field).has_value();
    }
    layout.heading = named > 0 || !anyNumber;
    if (layout.heading) {
        layout.headings = firstFields;
        for (int c = 0; c < firstFields.size(); ++c) {
            const int column = ColumnNamed(firstFields.at(c));
            // When two headings name the same column, the leftmost is kept.
            if (column >= 0 && layout.columns[column] < 0)
                layout.columns[column] = c;
        }
    } else {
        for (int c = 0; c < firstFields.size(); ++c)
            layout.headings.append(QStringLiteral("Столбец %1").arg(c + 1));
        // Species, length, diameter and pieces in that order.
        for (int c = 0; c < ListColumnCount; ++c)
            layout.columns[c] = firstFields.size() > c ? c : -1;
    }
    for (qsizetype i = layout.heading ? 1 : 0;
         i < lines.size() && layout.firstLines.size() < PreviewLines; ++i)
        layout.firstLines.append(SplitLogListLine(lines.at(i), layout.separator));
    return layout;
}

MeasuredLogs ReadLogList(QIODevice &file, const LogListLayout &layout, const ReadProgress &progress)
{
    MeasuredLogs result;
    result.kind = QStringLiteral("список брёвен");
    if (layout.binary) {
        result.error = QStringLiteral("это не текст: в файле двоичные данные");
        return result;
    }
    if (!layout.complete()) {
        result.error = QStringLiteral("не найдены столбцы породы, длины и диаметра");
        return result;
    }
    QStringDecoder decoder(layout.encoding.constData());
    int lineNumber = 0;
    bool headingPassed = !layout.heading;
    while (!file.atEnd()) {
        // The limit keeps a file without line ends from being loaded in one go.
        QByteArray bytes = file.readLine(1 << 20);
        ++lineNumber;
        if (lineNumber == 1 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        // Looked for in each line, as the guess saw only the beginning. The logs read so far are
        // dropped here, whereas a cancelled reading keeps them beside its flag.
        if (bytes.contains('\0')) {
            result.logs.clear();
            result.error =
                QStringLiteral("это не текст: в строке %1 двоичные данные").arg(lineNumber);
            result.errorLine = lineNumber;
            return result;
        }
        if (progress && lineNumber % 4096 == 0 && !progress(file.pos())) {
            result.cancelled = true;
            return result;
        }
        const QString line = QString(decoder(bytes)).remove(u'\r').remove(u'\n');
        // Blank lines count in the line numbers but are never taken for the heading, in agreement
        // with the guess, which also skips them.
        if (line.trimmed().isEmpty())
            continue;
        if (!headingPassed) {
            headingPassed = true;
            continue;
        }
        const QStringList fields = SplitLogListLine(line, layout.separator);
        MeasuredLog log;
        log.line = lineNumber;
        // value() gives an empty text for a field the line lacks, so a short line is treated like
        // one with unreadable values.
        log.group = fields.value(layout.column(SpeciesColumn));
        if (const auto metres = NumberIn(fields.value(layout.column(LengthColumn)));
            metres && *metres > 0)
            log.lengthCm = std::min(*metres, 1.0e5) * 100.0;
        // "20,1" becomes 2010 hundredths. The cap comes before the cast because a double too large
        // for an int has no defined conversion.
        if (const auto cm = NumberIn(fields.value(layout.column(DiameterColumn))); cm && *cm > 0)
            log.hundredths = static_cast<int>(std::min(std::round(*cm * 100.0), 1.0e7));
        const int piecesColumn = layout.column(PiecesColumn);
        // An empty field keeps the default of one piece. A count that is unreadable, fractional
        // such as "2,5", below 1 or above MaxLotCount becomes 0, which PlanImport refuses.
        if (piecesColumn >= 0 && !fields.value(piecesColumn).isEmpty()) {
            const auto pieces = NumberIn(fields.value(piecesColumn));
            log.pieces =
                pieces && *pieces >= 1 && *pieces <= MaxLotCount && *pieces == std::floor(*pieces)
                    ? static_cast<int>(*pieces)
                    : 0;
        }
        result.logs.append(std::move(log));
    }
    return result;
}
