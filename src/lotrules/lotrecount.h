#pragma once
// A lot put on the tables now beside the program: refused when the tables do not know its
// species or its material, or a measured log lies outside its row's diameter class; else every
// row's volumes recomputed, its keys written as the tables write them ("4.0" for "4") and its
// logs' keys with them, and what changed counted.

#include <QList>
#include <QStringList>

#include "common/itemrow.h"
#include "common/material.h"
#include "lots/lotfile.h"
#include "tables/tablefolder.h"

/// What opening a lot found: a refusal (the line and why), or how many rows' volumes the tables
/// beside the program recomputed differently from the file, and the first table that failed.
struct LotRecount {
    int refusedRow = 0; ///< the lot's row (from 1) that was refused; 0: its material
    int refusedLog = 0; ///< the lot's log (from 1, the oldest first) that was refused, if one
    QString refusal;    ///< empty when the lot was taken
    int changedRows = 0;
    QString firstFailure;
    bool listsLoaded = false; ///< the material's lists were loaded as its command loads them
    bool taken() const { return refusal.isEmpty(); }
    /// The refusal as an error of the lot file, on its line in a file whose rows begin after
    /// `linesBeforeRows` lines (a material is refused on line 2) and hold `rows` rows, the
    /// count of logs and their headings after them.
    LotParse refusalInFile(int linesBeforeRows, int rows) const
    {
        const LotFileLines lines{linesBeforeRows, rows};
        LotParse parse;
        parse.line = refusedLog > 0    ? lines.logLine(refusedLog)
                     : refusedRow == 0 ? LotFileLines::MaterialLine
                                       : lines.rowLine(refusedRow);
        parse.error = refusal;
        return parse;
    }
};

/// Recomputes the volumes of the lot's rows from the tables of the folder, each table read
/// once. A row whose table cannot be read keeps the file's volumes when they are volumes (else
/// the lot is refused with that row); the first such failure is told. Every log takes the keys
/// its row was given. `species` is the species list.
LotRecount RecountLot(Lot &lot, const TableFolder &folder, const QStringList &species);
