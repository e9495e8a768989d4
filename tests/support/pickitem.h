#pragma once
// Picking from the main window's pick list as the user does with a click.

#include <QtTest>

#include "windowparts.h"

/// Picks the item with the text in the pick list for the cell (column, row) of the grid.
inline void PickItem(MainWindow &form, int col, int row, const QString &text)
{
    Parts(form).itemGrid->setRow(row);
    Parts(form).itemGrid->setCol(col);
    const auto found = Parts(form).pickList->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    Parts(form).pickList->setCurrentItem(found[0]);
    form.pick();
}
