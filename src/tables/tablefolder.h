#pragma once
// Where the table files lie, and what each is called. A table folder is a directory ("tab/"
// beside the executable, or one of the user's choice); every table path is the folder followed
// by a file name from the catalogue below, the one place that names the files. The whips tables
// are picked by species number: species 1–10 have a category table and a volume table by
// category, species 11–14 a volume table by length.

#include <QString>

#include "common/material.h"

class MessageBoxes;

/// Species 1 to this number have a category table.
inline constexpr int CategorySpeciesCount = 10;
/// Species 1 to this number have a whips volume table.
inline constexpr int WhipsSpeciesCount = 14;

/// Whether the whips of the species (1-based) are looked up by category.
inline bool HasCategoryTable(int speciesNumber)
{
    return speciesNumber <= CategorySpeciesCount;
}

/// "porods.tab", the species list.
QString SpeciesListName();
/// The volume table of a single-table material ("vkrug.tab"); empty for whips.
QString MaterialTableName(Material material);
/// File name of the category table of species 1–10; empty for any other number.
QString CategoryTableName(int speciesNumber);
/// File name of the whips volume table of species 1–14; empty for any other number.
QString VolumeTableName(int speciesNumber);

class TableFolder {
  public:
    TableFolder() = default;
    /// The folder at the path; the path is kept whole, however deep it lies.
    explicit TableFolder(const QString &directory);
    /// "tab" beside the executable.
    static TableFolder besideProgram(const QString &executableDirectory);
    /// The folder the user named (the command line's --tables), or "tab" beside the running
    /// program when none: the one choice every window and command makes.
    static TableFolder chosen(const QString &directory);

    /// The folder's path, ending with a slash.
    const QString &path() const { return path_; }
    QString filePath(const QString &name) const { return path_ + name; }
    QString speciesListPath() const { return filePath(SpeciesListName()); }
    /// The volume table of a single-table material; empty for whips.
    QString materialTablePath(Material material) const;

    /// Full path of the species' category table, or an empty text after telling the user
    /// "Не найден файл: <path>" when no regular file is there.
    QString categoryTablePath(int speciesNumber, MessageBoxes &boxes) const;
    /// The same for the species' whips volume table.
    QString volumeTablePath(int speciesNumber, MessageBoxes &boxes) const;

  private:
    QString checkedPath(const QString &fileName, MessageBoxes &boxes) const;

    QString path_;
};

/// Whether a regular file (not a directory) exists at the path.
bool RegularFileExists(const QString &path);
