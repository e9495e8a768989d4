#pragma once
// Where the table files lie. Every table path is the table directory ("tab/" beside the
// executable) followed by a file name; the fixed paths are built once at start-up without
// checking the files, the catalogues pick a whips table by species number and check it each time.

#include <QString>

extern QString TableDirectoryPath;
extern QString RoundTimberTablePath; ///< "vkrug.tab"
extern QString PolesTablePath;       ///< "vgerd.tab"
extern QString SpeciesListPath;      ///< "porods.tab"
extern QString SmallWoodTablePath;   ///< "vmelk.tab"
extern QString FirewoodTablePath;    ///< "td.tab"

/// Builds the table directory and the five fixed paths from the executable's directory.
void BuildTablePaths(const QString &executableDirectory);
/// The same for a table directory of the user's choice.
void BuildTablePathsIn(const QString &tableDirectory);

/// File name of the category table of species 1–10; empty for any other number.
QString CategoryTableName(int speciesNumber);
/// File name of the whips volume table of species 1–14; empty for any other number.
QString VolumeTableName(int speciesNumber);

/// Full path of the species' category table, or an empty text after telling the user
/// "Не найден файл: <path>" when no regular file is there.
QString CategoryTablePath(int speciesNumber);
/// The same for the species' whips volume table.
QString VolumeTablePath(int speciesNumber);

/// Whether a regular file (not a directory) exists at the path.
bool RegularFileExists(const QString &path);
