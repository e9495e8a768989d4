#pragma once
// What the numbers of a table folder are: the folder names, for each material, the standard or
// the source its volume tables come from, in a small UTF-8 text beside the tables, one line per
// material: the material's name, a tab, the basis. Empty lines and lines beginning with "#" are
// skipped. The report's line 2, the installation check and the information dialog show it.

#include <map>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common/material.h"

class TableFolder;

/// "основание.txt", the basis file of a table folder.
QString TableBasisName();

struct TableBasis {
    bool found = false;                ///< the folder has a basis file
    std::map<Material, QString> texts; ///< the basis of each material the file names
    QStringList problems;              ///< what in the file could not be read, line by line

    /// The basis of the material; empty when the file does not give one.
    QString of(Material material) const;
};

/// Reads the folder's basis file; never raises: what cannot be read is a problem of the result.
TableBasis ReadTableBasis(const TableFolder &folder);

/// Reads the text of a basis file (`path` names it in the problems); never raises.
TableBasis ParseTableBasis(const QByteArray &bytes, const QString &path);

/// What the report's line 2 says: the material and the basis of its volumes, or that the folder
/// gives none ("основание таблиц не указано").
QString BasisLine(Material material, const TableBasis &basis);
