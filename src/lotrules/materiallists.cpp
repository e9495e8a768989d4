/*
 * Holds the pick lists and the volume table path for the lot's current material, and builds
 * separate lists for the tally from the same tables. The species list has to be read before a lot
 * is opened or a species loaded, because lots are recounted against it and species are numbered by
 * their place in it. Setting a round timber material fixes one table for the whole lot, while for
 * whips the table path and both lists are replaced as the species changes. The tally's methods
 * load into local lists, so what the current row shows stays as it was.
 */
#include "materiallists.h"

#include "common/errors.h"

#include <QFileInfo>

#include "common/itemcolumns.h"
#include "common/messages.h"
#include "common/numtext.h"
#include "tables/tablecheck.h"

// The boxes are held by reference, here and for the notices, so they must outlive this object.
MaterialLists::MaterialLists(TableFolder folder, MessageBoxes &boxes)
    : folder_(std::move(folder)), boxes_(boxes), notices_(boxes)
{
}

LotRecount MaterialLists::openLot(Lot &lot)
{
    // The recount rewrites the lot in place, so a refusal at a later row or at a log leaves
    // earlier rows already changed.
    LotRecount recount = RecountLot(lot, folder_, species_.items);
    if (!recount.taken())
        return recount;
    // The material is set first because the fault check reads whips_ and tablePath_. A failure in
    // here shows only in listsLoaded: the recount still counts as taken.
    recount.listsLoaded = RunAction(boxes_, [&] {
        setMaterial(lot.material);
        warnAboutTableFaults();
        loadMaterial(lot.material);
    });
    return recount;
}

void MaterialLists::loadSpecies()
{
    // Emptying the counts first also keeps a repeated call from appending a second hundred.
    counts_.clear();
    LoadSpeciesList(folder_.speciesListPath(), species_);
    for (int n = 1; n <= 100; ++n)
        counts_.append(FormatInteger(n, 6));
}

const TextList *MaterialLists::listOf(int col) const
{
    switch (col) {
    case SpeciesCol:
        return &species_;
    case LengthCol:
        return &lengths_;
    case DiameterCol:
        return &diameters_;
    case CountCol:
        return &counts_;
    default:
        return nullptr;
    }
}

int MaterialLists::speciesIndexOf(const QString &name) const
{
    // Of equal names the last is taken, as RecountLot does when it numbers the species, so both
    // arrive at the same tables.
    const qsizetype index = species_.items.lastIndexOf(name);
    return index < 0 ? 0 : static_cast<int>(index);
}

void MaterialLists::setMaterial(Material material)
{
    whips_ = material == Material::Whips;
    // For whips the path keeps its former value until a species is loaded.
    if (!whips_)
        tablePath_ = folder_.materialTablePath(material);
}

void MaterialLists::warnAboutTableFaults()
{
    notices_.forgetBadKeys();
    // Whips have no single volume table, and tablePath_ may still name the former material's, so
    // the check gets an empty name.
    const QString volumeTable = whips_ ? QString() : QFileInfo(tablePath_).fileName();
    const QString message = TableFaultsMessage(CheckMaterialTables(folder_.path(), volumeTable));
    if (!message.isEmpty())
        boxes_.plain(message);
}

void MaterialLists::loadTableLists()
{
    LoadLengthList(tablePath_, lengths_, notices_);
    LoadDiameterList(tablePath_, diameters_, notices_);
}

void MaterialLists::loadMaterial(Material material)
{
    setMaterial(material);
    if (!whips_)
        loadTableLists();
}

bool MaterialLists::loadWhipsSpecies(int n, const std::optional<QString> &diameter)
{
    // Set before the tables are looked for, so it holds even when false is returned.
    hasCategoryTable_ = HasCategoryTable(n);
    // The table the lists come from; a missing one has been named by the catalogue.
    const QString listTable = hasCategoryTable_ ? folder_.categoryTablePath(n, boxes_)
                                                : folder_.volumeTablePath(n, boxes_);
    if (listTable.isEmpty()) {
        diameters_.clear();
        lengths_.clear();
        // The look-up finds no volume rather than another category's, or tells that the volume
        // table is missing too. The catalogue is not asked again, so that one missing table
        // makes one message.
        tablePath_ = folder_.filePath(VolumeTableName(n));
        return false;
    }
    LoadDiameterList(listTable, diameters_, notices_);
    // The diameters must be loaded by now: value_or evaluates its argument, so the first of them
    // is read even when a diameter is given.
    if (hasCategoryTable_)
        LoadCategoryRow(folder_.categoryTablePath(n, boxes_), diameter.value_or(diameters_.at(0)),
                        lengths_, notices_);
    else
        LoadLengthList(folder_.volumeTablePath(n, boxes_), lengths_, notices_);
    // With categories the lists came from the category table, but volumes are still looked up in
    // the species' volume table.
    tablePath_ = folder_.volumeTablePath(n, boxes_);
    return true;
}

void MaterialLists::loadFirstWhipsSpecies()
{
    // The species number comes from the selection of the species list, which loading sets to 1.
    const int n = species_.itemIndex;
    LoadDiameterList(folder_.categoryTablePath(n, boxes_), diameters_, notices_);
    LoadCategoryRow(folder_.categoryTablePath(n, boxes_), diameters_.at(0), lengths_, notices_);
    tablePath_ = folder_.volumeTablePath(n, boxes_);
    hasCategoryTable_ = true;
}

void MaterialLists::loadCategoryLengths(int n, const QString &diameter)
{
    // Only the lengths change with the diameter; the diameter list and the volume table belong to
    // the species and stay.
    LoadCategoryRow(folder_.categoryTablePath(n, boxes_), diameter, lengths_, notices_);
}

QStringList MaterialLists::tallyLengths(int speciesIndex, const QString &rowSpecies,
                                        const QString &rowDiameter)
{
    if (!whips_)
        return lengths_.items;
    const int n = speciesIndex + 1;
    TextList lengths;
    if (!HasCategoryTable(n)) {
        const QString table = folder_.volumeTablePath(n, boxes_);
        if (!table.isEmpty())
            LoadLengthList(table, lengths, notices_);
        return lengths.items;
    }
    const QString table = folder_.categoryTablePath(n, boxes_);
    if (table.isEmpty())
        return {};
    TextList diameters;
    LoadDiameterList(table, diameters, notices_);
    // The row's diameter chooses the categories only when the row is of the same species and its
    // text stands in the list exactly; otherwise the first diameter does.
    const bool sameSpecies = speciesIndexOf(rowSpecies) == speciesIndex;
    const QString diameter =
        sameSpecies && diameters.items.contains(rowDiameter) ? rowDiameter : diameters.at(0);
    LoadCategoryRow(table, diameter, lengths, notices_);
    return lengths.items;
}

std::optional<LogTables> MaterialLists::logTables(int speciesIndex, const QString &rowSpecies,
                                                  const QString &rowDiameter)
{
    LogTables tables;
    tables.whips = whips_;
    if (!whips_) {
        tables.diameters = diameters_.items;
        // The lengths are copied into the function, so loading another material later does not
        // alter what was handed out.
        tables.lengths = [lengths = lengths_.items](const QString &) { return lengths; };
        return tables;
    }
    const int n = speciesIndex + 1;
    tables.categories = HasCategoryTable(n);
    const QString listTable = tables.categories ? folder_.categoryTablePath(n, boxes_)
                                                : folder_.volumeTablePath(n, boxes_);
    if (listTable.isEmpty())
        return std::nullopt;
    TextList diameters;
    LoadDiameterList(listTable, diameters, notices_);
    tables.diameters = diameters.items;
    if (tables.categories)
        tables.lengths = [this, listTable](const QString &diameter) {
            // Runs at each call, after PlaceLog has settled the diameter. It captures this, so the
            // LogTables must not outlive the MaterialLists.
            TextList lengths;
            LoadCategoryRow(listTable, diameter, lengths, notices_);
            return lengths.items;
        };
    else
        tables.lengths = [this, speciesIndex, rowSpecies, rowDiameter](const QString &) {
            // Without categories the diameter plays no part, so the argument is ignored. whips_ is
            // read at the time of the call, so the function is good only while the material stays
            // whips.
            return tallyLengths(speciesIndex, rowSpecies, rowDiameter);
        };
    return tables;
}
