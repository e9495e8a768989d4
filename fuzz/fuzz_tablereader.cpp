// Fuzz target: any bytes as a table file. The line reader, the row splitter, the loaders and the
// look-up must never fail other than by their documented errors, must keep to the limits of the
// format, and the look-up, which stops at its row, must agree with one made on all the lines and
// with the table read once that opening a lot uses.

#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/errors.h"
#include "common/messages.h"
#include "tables/loaders.h"
#include "tables/lookup.h"
#include "tables/tablefile.h"
#include "tables/tablerow.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The look-up on the whole file read at once: the header's column, then the first row whose key
// matches, unless a row with an empty key comes first.
QString lookUpOnAllLines(const QStringList &lines, const QString &length, const QString &diameter)
{
    if (lines.isEmpty())
        return NoValue;
    RowCellArray cells;
    const int headerLast = SplitTableRow(lines.front(), cells);
    int column = -1;
    for (int i = 0; i <= headerLast && column < 0; ++i)
        if (cells[i] == length)
            column = i;
    if (column < 0)
        return NoValue;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString key = RowKey(lines[n]);
        if (key.isEmpty())
            return NoValue;
        if (key.left(CellLength) == diameter) {
            const int last = SplitTableRow(lines[n], cells);
            return column > last ? NoValue : cells[column];
        }
    }
    return NoValue;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("t.tab"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    file.close();

    const TextFileLines table = ReadTextFileLines(path, TextFileKind::Table);
    check(table.ok() && table.lines.size() == table.numbers.size());
    for (const QString &line : table.lines) {
        check(!line.isEmpty() && !line.contains(u'\n') && !line.contains(QChar(26)));
        RowCellArray cells;
        const int last = SplitTableRow(line, cells);
        check(last >= 0 && last < MaxRowCells);
        for (int i = 0; i <= last; ++i)
            check(!cells[i].isEmpty() && cells[i].size() <= CellLength);
        check(RowKey(line).size() <= MaxFieldLength);
    }
    const TextFileLines species = ReadTextFileLines(path, TextFileKind::SpeciesList);
    check(species.ok() && (species.lines.isEmpty() || !species.lines.back().isEmpty()));

    TextList lengths, diameters, categories;
    SilentBoxes boxes;
    TableNotices notices(boxes);
    try {
        LoadLengthList(path, lengths, notices);
        LoadDiameterList(path, diameters, notices);
        LoadCategoryRow(path, diameters.at(0), categories, notices);
    } catch (const ActionAborted &) {
        std::abort(); // the file is there: nothing ends the load
    }
    check(lengths.count() <= MaxRowCells && categories.count() <= MaxRowCells);
    check(diameters.count() == std::max<qsizetype>(0, table.lines.size() - 1));

    // The look-up that stops at its row finds what a look-up over all lines finds.
    const QString length = lengths.at(static_cast<int>(size % 3));
    const QString diameter = diameters.at(static_cast<int>(size % 5)).left(CellLength);
    // So does the table read once for a lot being opened.
    try {
        const QString found = FindUnitVolume(path, length, diameter);
        check(found == lookUpOnAllLines(table.lines, length, diameter));
        check(found == LoadedVolumeTable(path).unitVolume(length, diameter));
    } catch (const Error &) {
        std::abort();
    }
    return 0;
}
