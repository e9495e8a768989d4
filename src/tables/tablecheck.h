#pragma once
// Checking a table directory before the program is given it: every file the catalogues name is
// there, is windows-1251 text, keeps to the limits of the format (51 cells, 10-character cells,
// 254-character fields), has integer keys and volumes written as numbers with a point that do
// not decrease with the diameter. Faults make a directory unusable; warnings point at things the
// program copes with but a user may want to mend.

#include <QList>
#include <QString>

struct TableFinding {
    QString file;  ///< file name inside the directory
    int line = 0;  ///< 1-based line of the file, 0 for the file as a whole
    int cell = -1; ///< 1-based cell after the key, 0 for the key, -1 for the whole line
    QString message;
    bool fault = true; ///< false for a warning
};

/// Checks every table file the program reads in the directory.
QList<TableFinding> CheckTableDirectory(const QString &directory);

/// Checks the tables one material reads: the species list and the volume table with that file
/// name, or for whips (an empty name) every whips volume and category table. Files that are not
/// there are left to the program, which names them when it reads them.
QList<TableFinding> CheckMaterialTables(const QString &directory, const QString &volumeTable);

/// "vkrug.tab:12: ячейка 3: …" — the file, the line, the cell, and what is wrong.
QString FindingText(const TableFinding &finding);

/// What the user is told of the faults among the findings, the first five named; empty when
/// there is none.
QString TableFaultsMessage(const QList<TableFinding> &findings);
