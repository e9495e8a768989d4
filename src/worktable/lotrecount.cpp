#include "lotrecount.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QHash>
#include <QScopeGuard>

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "lotlogs.h"
#include "tables/lookup.h"
#include "tables/tablefile.h"
#include "tables/tablefolder.h"
#include "tables/tablerow.h"

namespace {

// Whether two volume texts say the same: equal numbers however written ("1.15" or "1,15" as a
// spreadsheet saves "      1.1500"), else the same text.
bool sameVolume(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const auto value = [](QString text) {
        if (!text.contains(u'.'))
            text.replace(u',', u'.');
        return DecimalValue(text);
    };
    const std::optional<double> x = value(a);
    return x && x == value(b);
}

// A volume a lot file gives for a row the tables cannot look up: "нет", nothing, or a number
// from 0 to `most` cubic metres.
bool volumeFromAFile(const QString &text, double most)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QStringLiteral("нет"))
        return true;
    const std::optional<double> value = DecimalValue(trimmed);
    return value && std::isfinite(*value) && *value >= 0 && *value <= most;
}

// A row's keys in one of the tables, and what the table gives for them.
struct LookupKey {
    const LoadedVolumeTable *table;
    int category; // -1: looked up by the length
    quint32 length, diameter;
    bool operator==(const LookupKey &) const = default;
};

size_t qHash(const LookupKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.table, key.category, key.length, key.diameter);
}

struct LookedUp {
    RowText length, diameter; // as the table writes them
    RowText unitVolume;
};

} // namespace

LotRecount RecountLot(Lot &lot, const TableFolder &folder, const QStringList &species)
{
    QList<ItemRow> &rows = lot.rows;
    const Material material = lot.material;
    LotRecount recount;
    const auto refuse = [&](int row, const QString &why) {
        recount.refusedRow = row;
        recount.refusal = why;
        return recount;
    };
    // What the tables must know before anything on screen changes. Each species is asked once.
    QHash<quint32, int> speciesNumbers; // the species' text → its position in the list
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const RowText name = std::as_const(rows)[r].species;
        if (speciesNumbers.contains(name.id()))
            continue;
        if (!species.contains(name.text()))
            return refuse(static_cast<int>(r) + 1,
                          QStringLiteral("породы «%1» нет в списке пород %2")
                              .arg(name.text(), folder.speciesListPath()));
        speciesNumbers.insert(name.id(), static_cast<int>(species.lastIndexOf(name.text())) + 1);
    }
    const bool whips = material == Material::Whips;
    const QString materialTable = folder.materialTablePath(material);
    if (!whips && !RegularFileExists(materialTable))
        return refuse(0, QStringLiteral("нет таблицы объёмов %1").arg(materialTable));

    // The volumes are recomputed from the tables now beside the program, each table read once.
    QHash<QString, std::shared_ptr<LoadedVolumeTable>> tables;
    QHash<QString, QString> unreadable; // table → why it could not be read
    QHash<LookupKey, LookedUp> lookedUp;
    QHash<struct RowKey, std::pair<RowText, RowText>>
        keysOf; // a row's key as read → its length, diameter
    for (qsizetype r = 0; r < rows.size(); ++r) {
        ItemRow &row = rows[r];
        QString table = materialTable;
        std::optional<int> category;
        if (whips) {
            const int n = speciesNumbers.value(row.species.id());
            if (HasCategoryTable(n))
                category = row.category;
            table = folder.filePath(VolumeTableName(n));
        }
        const ItemRow saved = row;
        // Every row of a key gets the same keys: the first tells them to the logs.
        const auto tellTheLogs = qScopeGuard([&] {
            if (!keysOf.contains(KeyOf(saved)))
                keysOf.insert(KeyOf(saved), {row.length, row.diameter});
        });
        try {
            // A table that could not be read is not tried again for every row.
            if (const auto failed = unreadable.constFind(table); failed != unreadable.cend())
                throw Error(*failed);
            std::shared_ptr<LoadedVolumeTable> &loaded = tables[table];
            if (!loaded) {
                try {
                    loaded = std::make_shared<LoadedVolumeTable>(table);
                } catch (const Error &e) {
                    tables.remove(table);
                    unreadable.insert(table, e.text());
                    throw;
                }
            }
            // Rows share their keys: each is looked up once.
            const LookupKey key{loaded.get(), category.value_or(-1), row.length.id(),
                                row.diameter.id()};
            auto found = lookedUp.constFind(key);
            if (found == lookedUp.cend()) {
                // A number written otherwise than the table writes it ("4" for "4.0", as a
                // spreadsheet saves it) stands for the table's own text.
                ItemRow keys = row;
                if (!category)
                    keys.length = RowText(loaded->lengthAsWritten(row.length.text()));
                keys.diameter = RowText(loaded->diameterAsWritten(row.diameter.text()));
                const RowText unit(
                    loaded->unitVolume(LengthKey(keys, category), DiameterKey(keys)));
                found = lookedUp.insert(key, {keys.length, keys.diameter, unit});
            }
            row.length = found->length;
            row.diameter = found->diameter;
            WriteRowVolume(row, found->unitVolume);
        } catch (const Error &e) {
            // Without its table the row keeps the file's volumes: those must be volumes, or
            // every total of the lot would be a nonsense.
            const QString savedUnit = saved.unitVolume.text();
            const QString savedTotal = ItemRowText(saved, RowVolumeCol);
            const double rowMost = double(MaxPieceVolume) * std::max(saved.count, 1);
            const auto notAVolume = [&](const QString &what, const QString &text, double most) {
                return refuse(static_cast<int>(r) + 1,
                              QStringLiteral("%1 «%2» не число от 0 до %3 м³, а таблицы для "
                                             "строки нет")
                                  .arg(what, text)
                                  .arg(most, 0, 'f', 0));
            };
            if (!volumeFromAFile(savedUnit, MaxPieceVolume))
                return notAVolume(QStringLiteral("объём единицы"), savedUnit, MaxPieceVolume);
            if (!volumeFromAFile(savedTotal, rowMost))
                return notAVolume(QStringLiteral("объём строки"), savedTotal, rowMost);
            if (recount.firstFailure.isEmpty())
                recount.firstFailure = e.text();
            row.unitVolume = saved.unitVolume;
            row.givenVolume = saved.givenVolume;
            row.volumeGiven = saved.volumeGiven;
        }
        // A row written without its volumes (by hand, or by a script) is only looked up: there
        // is nothing in the file that the tables could contradict.
        if (row.unitVolume == saved.unitVolume && row.volumeGiven == saved.volumeGiven &&
            row.givenVolume == saved.givenVolume && row.count == saved.count)
            continue;
        const QString savedUnit = saved.unitVolume.text();
        const QString savedTotal = ItemRowText(saved, RowVolumeCol);
        const bool volumesWritten = !savedUnit.isEmpty() || !savedTotal.isEmpty();
        if (volumesWritten && (!sameVolume(row.unitVolume.text(), savedUnit) ||
                               !sameVolume(ItemRowText(row, RowVolumeCol), savedTotal)))
            ++recount.changedRows;
    }

    // The logs follow their rows, and each must lie in its row's diameter class: the class of
    // a round timber, or for whips the nearest diameter of the species' list.
    FollowRowKeys(lot.logs, keysOf);
    QHash<int, std::optional<QStringList>> whipsDiameters; // species number → its list
    for (qsizetype n = 0; n < lot.logs.size(); ++n) {
        const TallyLog &log = lot.logs[n];
        std::optional<QStringList> diameters;
        if (whips) {
            const int number = speciesNumbers.value(log.species.id());
            auto list = whipsDiameters.find(number);
            if (list == whipsDiameters.end()) {
                // A species whose list cannot be read is not checked: its rows keep the
                // file's volumes as well.
                std::optional<QStringList> read;
                const TextFileLines file = ReadTextFileLines(
                    folder.filePath(HasCategoryTable(number) ? CategoryTableName(number)
                                                             : VolumeTableName(number)),
                    TextFileKind::Table);
                if (file.ok()) {
                    read.emplace();
                    for (qsizetype i = 1; i < file.lines.size(); ++i)
                        read->append(::RowKey(file.lines[i]));
                }
                list = whipsDiameters.insert(number, read);
            }
            diameters = *list;
        }
        if (!LogInItsClass(log, whips, diameters)) {
            recount.refusedLog = static_cast<int>(n) + 1;
            recount.refusal =
                QStringLiteral("замер %1 см не в ступени толщины %2 см своей строки")
                    .arg(MeasuredDiameterText(log.hundredths), log.diameter.text().trimmed());
            return recount;
        }
    }
    return recount;
}
