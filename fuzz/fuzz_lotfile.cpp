// Fuzz target: any bytes as a lot file. The reader never fails other than with a message and its
// line; a lot that opens (its rows, details and the logs of its tally) saves to a text that opens
// as the same lot. A lot the shipped tables take is opened as the window opens it (its keys
// written as the tables write them, its logs following their rows): then every log belongs to a
// row that holds its pieces, and what is saved opens again as the same lot.

#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QHash>

#include "lotrules/lotrecount.h"
#include "lots/lotfile.h"
#include "tables/loaders.h"
#include "tables/tablefolder.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const TableFolder &shippedTables()
{
    static const TableFolder folder(QStringLiteral(DERBAL_SHIPPED_TABLES "/"));
    return folder;
}

const QStringList &shippedSpecies()
{
    static const QStringList species = [] {
        TextList list;
        LoadSpeciesList(shippedTables().speciesListPath(), list);
        return list.items;
    }();
    return species;
}

// Every log belongs to a row of its key, and the logs of a key never outnumber its pieces.
bool logsFitTheRows(const Lot &lot)
{
    QHash<RowKey, qint64> left;
    for (const ItemRow &row : lot.rows)
        left[KeyOf(row)] += row.count;
    for (const TallyLog &log : lot.logs) {
        const auto found = left.find(KeyOf(log));
        if (found == left.end() || (*found -= log.pieces) < 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LotParse parse = ParseLotFile(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!parse.ok()) {
        check(parse.line >= 0 && parse.lot.rows.isEmpty());
        return 0;
    }
    check(parse.line == 0);
    check(logsFitTheRows(parse.lot));
    const LotParse again = ParseLotFile(LotFileText(parse.lot));
    check(again.ok());
    check(again.lot == parse.lot);

    // Opened on the shipped tables, saved, opened again: the same lot.
    Lot opened = std::move(parse.lot);
    if (!RecountLot(opened, shippedTables(), shippedSpecies()).taken())
        return 0;
    check(logsFitTheRows(opened));
    LotParse reopened = ParseLotFile(LotFileText(opened));
    check(reopened.ok());
    check(RecountLot(reopened.lot, shippedTables(), shippedSpecies()).taken());
    check(reopened.lot == opened);
    return 0;
}
