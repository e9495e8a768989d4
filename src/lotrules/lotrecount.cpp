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

// The lot's species, each with its position in the list (from 1); false, with the refusal, at
// the first row of a species the list lacks.
bool numberSpecies(const QList<ItemRow> &rows, const TableFolder &folder,
                   const QStringList &species, QHash<quint32, int> &numbers, LotRecount &recount)
{
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const RowText name = rows[r].species;
        if (numbers.contains(name.id()))
            continue;
        if (!species.contains(name.text())) {
            recount.refusedRow = static_cast<int>(r) + 1;
            recount.refusal = QStringLiteral("породы «%1» нет в списке пород %2")
                                  .arg(name.text(), folder.speciesListPath());
            return false;
        }
        numbers.insert(name.id(), static_cast<int>(species.lastIndexOf(name.text())) + 1);
    }
    return true;
}

// The volume tables of a lot, each read once, a table that could not be read not tried again,
// and each of their keys looked up once.
class RecountTables {
  public:
    // The row's keys as the table writes them, and its volumes from the table; raises an Error
    // when the table cannot be read or has no such keys.
    void lookUp(ItemRow &row, const QString &table, std::optional<int> category)
    {
        if (const auto failed = unreadable_.constFind(table); failed != unreadable_.cend())
            throw Error(*failed);
        std::shared_ptr<LoadedVolumeTable> &loaded = tables_[table];
        if (!loaded) {
            try {
                loaded = std::make_shared<LoadedVolumeTable>(table);
            } catch (const Error &e) {
                tables_.remove(table);
                unreadable_.insert(table, e.text());
                throw;
            }
        }
        const LookupKey key{loaded.get(), category.value_or(-1), row.length.id(),
                            row.diameter.id()};
        auto found = lookedUp_.constFind(key);
        if (found == lookedUp_.cend()) {
            // A number written otherwise than the table writes it ("4" for "4.0", as a
            // spreadsheet saves it) stands for the table's own text.
            ItemRow keys = row;
            if (!category)
                keys.length = RowText(loaded->lengthAsWritten(row.length.text()));
            keys.diameter = RowText(loaded->diameterAsWritten(row.diameter.text()));
            const RowText unit(loaded->unitVolume(LengthKey(keys, category), DiameterKey(keys)));
            found = lookedUp_.insert(key, {keys.length, keys.diameter, unit});
        }
        row.length = found->length;
        row.diameter = found->diameter;
        WriteRowVolume(row, found->unitVolume);
    }

  private:
    QHash<QString, std::shared_ptr<LoadedVolumeTable>> tables_;
    QHash<QString, QString> unreadable_; // table → why it could not be read
    QHash<LookupKey, LookedUp> lookedUp_;
};

// Without its table a row keeps the file's volumes: those must be volumes, or every total of
// the lot would be a nonsense. False, with the refusal, when they are not.
bool keepFileVolumes(ItemRow &row, const ItemRow &saved, int rowNumber, LotRecount &recount)
{
    const QString savedUnit = saved.unitVolume.text();
    const QString savedTotal = ItemRowText(saved, RowVolumeCol);
    const double rowMost = double(MaxPieceVolume) * std::max(saved.count, 1);
    const auto notAVolume = [&](const QString &what, const QString &text, double most) {
        recount.refusedRow = rowNumber;
        recount.refusal = QStringLiteral("%1 «%2» не число от 0 до %3 м³, а таблицы для строки нет")
                              .arg(what, text)
                              .arg(most, 0, 'f', 0);
        return false;
    };
    if (!volumeFromAFile(savedUnit, MaxPieceVolume))
        return notAVolume(QStringLiteral("объём единицы"), savedUnit, MaxPieceVolume);
    if (!volumeFromAFile(savedTotal, rowMost))
        return notAVolume(QStringLiteral("объём строки"), savedTotal, rowMost);
    row.unitVolume = saved.unitVolume;
    row.givenVolume = saved.givenVolume;
    row.volumeGiven = saved.volumeGiven;
    return true;
}

// Whether the file gave the row volumes that the tables now contradict. A row written without
// its volumes (by hand, or by a script) is only looked up: there is nothing in the file that the
// tables could contradict.
bool volumesChanged(const ItemRow &row, const ItemRow &saved)
{
    if (row.unitVolume == saved.unitVolume && row.volumeGiven == saved.volumeGiven &&
        row.givenVolume == saved.givenVolume && row.count == saved.count)
        return false;
    const QString savedUnit = saved.unitVolume.text();
    const QString savedTotal = ItemRowText(saved, RowVolumeCol);
    const bool volumesWritten = !savedUnit.isEmpty() || !savedTotal.isEmpty();
    return volumesWritten && (!sameVolume(row.unitVolume.text(), savedUnit) ||
                              !sameVolume(ItemRowText(row, RowVolumeCol), savedTotal));
}

// Every row's volumes from the tables of the folder, its keys as they write them (each key of
// the file → the keys its first row was given, for the logs). False, with the refusal, at a row
// that has neither its table nor volumes of its own.
bool recountRows(QList<ItemRow> &rows, const TableFolder &folder, Material material,
                 const QHash<quint32, int> &speciesNumbers,
                 QHash<struct RowKey, std::pair<RowText, RowText>> &keysOf, LotRecount &recount)
{
    const bool whips = material == Material::Whips;
    const QString materialTable = folder.materialTablePath(material);
    RecountTables tables;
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
            tables.lookUp(row, table, category);
        } catch (const Error &e) {
            if (!keepFileVolumes(row, saved, static_cast<int>(r) + 1, recount))
                return false;
            if (recount.firstFailure.isEmpty())
                recount.firstFailure = e.text();
        }
        if (volumesChanged(row, saved))
            ++recount.changedRows;
    }
    return true;
}

// The diameters of a whips species' list; nothing when the list cannot be read (its logs are
// not checked then: its rows keep the file's volumes as well).
std::optional<QStringList> whipsDiameters(const TableFolder &folder, int number)
{
    const TextFileLines file =
        ReadTextFileLines(folder.filePath(HasCategoryTable(number) ? CategoryTableName(number)
                                                                   : VolumeTableName(number)),
                          TextFileKind::Table);
    if (!file.ok())
        return std::nullopt;
    QStringList read;
    for (qsizetype i = 1; i < file.lines.size(); ++i)
        read.append(::RowKey(file.lines[i]));
    return read;
}

// Each log must lie in its row's diameter class: the class of a round timber, or for whips the
// nearest diameter of the species' list. False, with the refusal, at the first that does not.
bool checkLogClasses(const QList<TallyLog> &logs, const TableFolder &folder, bool whips,
                     const QHash<quint32, int> &speciesNumbers, LotRecount &recount)
{
    QHash<int, std::optional<QStringList>> diametersOf; // species number → its list
    for (qsizetype n = 0; n < logs.size(); ++n) {
        const TallyLog &log = logs[n];
        std::optional<QStringList> diameters;
        if (whips) {
            const int number = speciesNumbers.value(log.species.id());
            auto list = diametersOf.find(number);
            if (list == diametersOf.end())
                list = diametersOf.insert(number, whipsDiameters(folder, number));
            diameters = *list;
        }
        if (!LogInItsClass(log, whips, diameters)) {
            recount.refusedLog = static_cast<int>(n) + 1;
            recount.refusal =
                QStringLiteral("замер %1 см не в ступени толщины %2 см своей строки")
                    .arg(MeasuredDiameterText(log.hundredths), log.diameter.text().trimmed());
            return false;
        }
    }
    return true;
}

} // namespace

LotRecount RecountLot(Lot &lot, const TableFolder &folder, const QStringList &species)
{
    LotRecount recount;
    // What the tables must know before anything on screen changes. Each species is asked once.
    QHash<quint32, int> speciesNumbers; // the species' text → its position in the list
    if (!numberSpecies(lot.rows, folder, species, speciesNumbers, recount))
        return recount;
    const bool whips = lot.material == Material::Whips;
    const QString materialTable = folder.materialTablePath(lot.material);
    if (!whips && !RegularFileExists(materialTable)) {
        recount.refusal = QStringLiteral("нет таблицы объёмов %1").arg(materialTable);
        return recount;
    }
    // The volumes are recomputed from the tables now beside the program; the logs follow their
    // rows' keys and must lie in their classes.
    QHash<struct RowKey, std::pair<RowText, RowText>> keysOf; // a row's key as read → its keys
    if (!recountRows(lot.rows, folder, lot.material, speciesNumbers, keysOf, recount))
        return recount;
    FollowRowKeys(lot.logs, keysOf);
    checkLogClasses(lot.logs, folder, whips, speciesNumbers, recount);
    return recount;
}
