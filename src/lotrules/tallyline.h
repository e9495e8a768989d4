#pragma once
// What a line typed into the tally asks, read against the species list and the lengths each
// species offers: a species named by its first letters ("е24"), a length after a slash ("/6",
// "/6 24") or before one ("6/24"), and the entry that counts logs ("24", "24*5", "-24"). What
// the entry counts, and into which row, is the work table's; this only reads the line.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "tallyentry.h"

struct TallyLine {
    /// Why the line is refused, in words for the user; empty when it is read.
    QString refusal;
    /// The species and the length (positions) the entry works on.
    int species = -1, length = -1;
    /// The line named a species or a length, which the panel then shows.
    bool chose = false;
    /// What a line of nothing but a choice says: "Ель, длина 6.0".
    QString choiceSaid;
    /// The logs the line counts; nothing for a line that only chooses.
    std::optional<TallyEntry> entry;
    bool refused() const { return !refusal.isEmpty(); }
};

/// Reads the line with the species and the length at those positions chosen before it. The
/// species typed is chosen first (the length staying by its text when the species has it),
/// then the length typed among the species' lengths (`lengthsOf`, which may raise an Error).
TallyLine ReadTallyLine(const QString &text, const QStringList &species, int speciesIndex,
                        int lengthIndex, const std::function<QStringList(int)> &lengthsOf);
