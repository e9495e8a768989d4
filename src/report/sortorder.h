#pragma once
// The order the office's sort gives rows, worked out without moving them through the office:
// numbers before texts, numbers by their value, texts as the office compares them (its own
// collation, case ignored, asked of the office itself), empty cells after all others, and rows
// equal in every key left in the order they had.

#include <QHash>
#include <QList>
#include <QStringList>

#include "automation.h"

/// How the office ranks the texts of one key column: a lower rank sorts first, equal ranks
/// compare equal.
using TextRanks = QHash<QString, int>;

/// The texts of a column that are not empty, each once, in the order they first appear.
QStringList DistinctTexts(const QList<QList<CellValue>> &rows, int column);

/// The ranks of texts from two sorts of them by the office, each list of positions saying
/// which text (by its index in `texts`) came first, second…: one sort of the texts as listed,
/// one of them listed backwards. The office keeps texts it takes as equal in the order it got
/// them, so two neighbours of the first sort that the second sort swapped are equal.
TextRanks RanksFromTwoSorts(const QStringList &texts, const QList<int> &asListed,
                            const QList<int> &listedBackwards);

/// The order of the rows (each row's index before the sort, first row first) after a sort by
/// the keys (columns counted from 1); `ranks` holds one TextRanks a key.
QList<int> SortedRowOrder(const QList<QList<CellValue>> &rows, const QList<SortKey> &keys,
                          const QList<TextRanks> &ranks);
