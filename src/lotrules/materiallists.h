#pragma once
// The lists a cell of the lot is filled from (species, lengths, diameters, counts) as the
// material gives them, and for whips as the species of the current row gives them, with or
// without its category table; and the volume table the current row is looked up in. What the
// tally offers a species comes from the same tables. Messages about the tables go to the boxes
// the lists are given.

#include <optional>

#include <QString>
#include <QStringList>

#include "common/material.h"
#include "lotrecount.h"
#include "tables/loaders.h"
#include "tables/tablefolder.h"
#include "tables/textlist.h"
#include "tallyentry.h"

class MaterialLists {
  public:
    MaterialLists(TableFolder folder, MessageBoxes &boxes);

    const TableFolder &folder() const { return folder_; }
    TableNotices &notices() { return notices_; }

    /// Reads the species list and fills the counts 1 to 100; the counts stay empty when the
    /// species list cannot be read.
    void loadSpecies();
    /// A lot's values made ready to work on, the same for the window and the commands: the lot
    /// recounted by the tables of the folder against the species list read before, and, when the
    /// recount took it, its material and the material's lists loaded as the material's command
    /// loads them (`listsLoaded`: they loaded), messages going to the boxes.
    LotRecount openLot(Lot &lot);
    const TextList &species() const { return species_; }
    const TextList &lengths() const { return lengths_; }
    const TextList &diameters() const { return diameters_; }
    const TextList &counts() const { return counts_; }
    /// The list a cell of the column is filled from; nullptr for the volume columns.
    const TextList *listOf(int col) const;
    /// The 0-based position of the species in the list; a name not in it counts as the first.
    int speciesIndexOf(const QString &name) const;

    bool whips() const { return whips_; }
    /// The volume table the current row is looked up in.
    const QString &tablePath() const { return tablePath_; }
    /// Whips: the species of the current row has a category table.
    bool hasCategoryTable() const { return hasCategoryTable_; }

    /// The material, its lists not read yet: a single-table material's volume table.
    void setMaterial(Material material);
    /// A new material's tables are checked, and their faults told; their bad keys are told once
    /// again.
    void warnAboutTableFaults();
    /// A single-table material's lengths and diameters, from its volume table.
    void loadTableLists();
    /// The material and its lists, as opening a lot sets them (whips: the lists follow the
    /// current row's species).
    void loadMaterial(Material material);
    /// Whips: the lists of species number n (from 1) and its volume table; for a species with
    /// categories the lengths of the diameter's categories (the first diameter's when none).
    /// False, with empty lists, when the species' tables are missing.
    bool loadWhipsSpecies(int n, const std::optional<QString> &diameter);
    /// Whips begun: the lists of the species the species list has selected (the first, which
    /// has a category table), its first diameter's categories.
    void loadFirstWhipsSpecies();
    /// Whips with categories: the lengths of the categories of the diameter of species n.
    void loadCategoryLengths(int n, const QString &diameter);

    /// The lengths the tally offers the species (0-based): see WorkTable::tallyLengths; the
    /// current row's species and diameter choose the categories' diameter.
    QStringList tallyLengths(int speciesIndex, const QString &rowSpecies,
                             const QString &rowDiameter);
    /// What the species offers a log; nothing when its tables are missing.
    std::optional<LogTables> logTables(int speciesIndex, const QString &rowSpecies,
                                       const QString &rowDiameter);

  private:
    TableFolder folder_;
    MessageBoxes &boxes_;
    TableNotices notices_;
    TextList species_, lengths_, diameters_, counts_;
    QString tablePath_;
    bool whips_ = false;
    bool hasCategoryTable_ = false;
};
