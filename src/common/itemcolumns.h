#pragma once
// The six columns of the item grid, named once for all that reads or writes them: the look-up,
// the totals, the main window, the lot files and the report (whose sheet columns are these plus
// one).

#include <QStringList>

enum ItemColumn : int {
    SpeciesCol = 0,    ///< "Порода"
    LengthCol = 1,     ///< "Длина, м." (whips with categories: the category's length)
    DiameterCol = 2,   ///< "Диаметр, см."
    CountCol = 3,      ///< "Кол-во, ед."
    UnitVolumeCol = 4, ///< "Объём ед., м.куб."
    RowVolumeCol = 5,  ///< "Объём всех, м.куб."
    ItemColumnCount = 6
};

/// The headings of the six columns, row 0 of the item grid.
inline const QStringList ItemColumnHeadings{QStringLiteral("Порода"),
                                            QStringLiteral("Длина, м."),
                                            QStringLiteral("Диаметр, см."),
                                            QStringLiteral("Кол-во, ед."),
                                            QStringLiteral("Объём ед., м.куб."),
                                            QStringLiteral("Объём всех, м.куб.")};

/// A cell of a table file holds at most this many characters; so does a length in the grid.
inline constexpr int TableCellLength = 10;
