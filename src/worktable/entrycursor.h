#pragma once
// Where the entry stands on the lot: the current cell, the category the current row is looked
// up by (whips with a category table) and the lists a cell is picked from, which for whips
// follow the species of the current row. It reads the lot; it never changes it. What the tally
// offers a species is asked of the lists with the current row's species and diameter.
//
// Rows are numbered from 1, as the grid shows them; 0 is no current cell.

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

#include "lotcontents.h"
#include "lotrules/materiallists.h"
#include "lotrules/tallyentry.h"

class EntryCursor {
  public:
    EntryCursor(TableFolder folder, MessageBoxes &boxes, const LotContents &lot);

    int row() const { return row_; }
    int col() const { return col_; }
    /// The cell becomes current as it is, its lists left as they are.
    void place(int col, int row)
    {
        col_ = col;
        row_ = row;
    }
    /// Makes the cell current: for whips the lists follow the row's species and the category
    /// follows the row. Raises when the lists cannot be read; the cell then stays.
    void select(int col, int row);

    MaterialLists &lists() { return lists_; }
    const MaterialLists &lists() const { return lists_; }
    /// Whips: the 1-based category the current row is looked up by.
    int categoryNumber() const { return categoryNumber_; }
    void setCategoryNumber(int category) { categoryNumber_ = static_cast<uint8_t>(category); }
    /// The category a row is looked up by now: whips of a species with a category table only.
    std::optional<int> lookupCategory() const;
    /// Whips: loads the lists of species number n and makes its volume table current; false,
    /// with no category to choose, when the species' tables are missing.
    bool loadWhipsSpecies(int n, const std::optional<QString> &diameter);

    /// The lengths the tally offers the species, by the current row's species and diameter.
    QStringList tallyLengths(int speciesIndex);
    /// What the species offers a log, by the current row's species and diameter.
    std::optional<LogTables> logTables(int speciesIndex);

  private:
    QString cell(int col) const;

    const LotContents &lot_;
    MaterialLists lists_;
    int row_ = 0;
    int col_ = 0;
    uint8_t categoryNumber_ = 0;
};
