#pragma once
// The six columns of the item grid, named once for all that reads or writes them: the look-up,
// the totals, the main window and the report (whose sheet columns are these plus one).

enum ItemColumn : int {
    SpeciesCol = 0,    ///< "Порода"
    LengthCol = 1,     ///< "Длина, м." (whips with categories: the category's length)
    DiameterCol = 2,   ///< "Диаметр, см."
    CountCol = 3,      ///< "Кол-во, ед."
    UnitVolumeCol = 4, ///< "Объём ед., м.куб."
    RowVolumeCol = 5,  ///< "Объём всех, м.куб."
    ItemColumnCount = 6
};
