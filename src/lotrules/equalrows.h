#pragma once
// Rows of a lot that are equal in species, length, diameter and category, made one.

#include <QList>

#include "common/itemrow.h"

/// The rows with the equal ones made one with the sum of their counts (while that fits a row),
/// in the order of their first row. The sum's volume is made from the unit volume, unless the
/// row's volume was given and its unit volume is no number: that stays as it is, as the look-up
/// leaves it.
QList<ItemRow> MergedEqualRows(const QList<ItemRow> &rows);
