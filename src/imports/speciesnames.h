#pragma once
// The species a name in a machine's or a colleague's file stands for: the names of the species
// of the list in Russian, English, Swedish, Norwegian, Finnish and German, compared without
// regard to case and to the letters those languages write differently (ø and ö as o, å and ä as
// a, ё as е).

#include <QString>
#include <QStringList>

/// The name as it is compared: trimmed, lower case, ø/ö as o, å/ä as a, ü as u, ё as е.
QString FoldedSpeciesName(const QString &name);

/// The position in the species list of the species the name stands for, or -1.
int SpeciesNamed(const QStringList &species, const QString &name);
