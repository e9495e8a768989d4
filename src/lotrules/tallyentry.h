#pragma once
// What one tally entry says, and the diameter class a measured diameter falls in. A measured top
// diameter is read in hundredths of a centimetre, so that the class boundaries are exact.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "common/tallylog.h"

/// One entry of the tally: a measured diameter and how many logs of it are added (taken away
/// when negative).
struct TallyEntry {
    int hundredths = 0; ///< the diameter, in hundredths of a centimetre (> 0)
    int pieces = 1;     ///< logs added; negative to take logs away, never 0
    bool operator==(const TallyEntry &) const = default;
};

/// Reads "24", "24.6", "24,6", "24*5" (five logs), "-24" (one taken away), "-24*3"; blanks
/// around the parts are allowed. nullopt for anything else, a diameter not above zero or above
/// 9999 cm, or a number of logs outside 1–999999.
std::optional<TallyEntry> ParseTallyEntry(const QString &text);

/// A line typed into the tally: the beginning of a species' name before the rest ("е24",
/// "лис30*2"), a length after a slash ("/6", "/6.5": chosen, nothing counted unless an entry
/// follows, "/6 24") or before one with the entry after it ("6/24.3"), and the entry itself
/// ("24", "24*5", "-24"); each part may be missing.
struct TallyInput {
    QString species; ///< the letters typed first, or empty
    QString length;  ///< what follows the slash, or empty
    QString entry;   ///< the diameter part, or empty
};
TallyInput SplitTallyInput(const QString &text);

/// The position of the species whose name is the text or begins with it (regardless of case, ё
/// as е); -1 when none does or several do, the names that begin so in `candidates`.
int SpeciesByBeginning(const QStringList &species, const QString &beginning,
                       QStringList *candidates = nullptr);

/// The class of a round timber's top diameter: below 14 cm the whole centimetre (half a
/// centimetre or more counts as the next), from 14 cm the even centimetre below it, or the next
/// even one when the remainder is 1 cm or more (14.9 → 14, 15.0 → 16, 13.5 → 14).
int RoundwoodDiameterClass(int hundredths);

/// The position in the list of the diameter nearest to the measured one (the larger when two are
/// as near), or -1 when the measured one lies outside the list by more than half the step at
/// that end (or the list has no number).
int NearestDiameterIndex(const QStringList &diameters, int hundredths);

/// The position in the list of the diameter equal to the class, or -1.
int DiameterClassIndex(const QStringList &diameters, int diameterClass);

/// What a species offers a log: its diameters, and the lengths of a diameter (the same for all
/// but for whips of a species with categories, whose lengths are those of the diameter's
/// categories, the position being the category less one).
struct LogTables {
    QStringList diameters;
    /// Whips: a log goes to the nearest diameter of the list; else to its class.
    bool whips = false;
    bool categories = false;
    /// Asked only for a log that has its diameter; may raise an Error when a table cannot be
    /// read.
    std::function<QStringList(const QString &diameter)> lengths;
};

/// Where a log goes: the row's diameter, its length and its category (0 without categories),
/// or why it goes nowhere, in words for the user.
struct LogPlace {
    QString diameter;
    QString length;
    int category = 0;
    QString refusal;
    bool placed() const { return refusal.isEmpty(); }
};

/// The tally's rule: the diameter a measured one falls in, and the length (or category) at the
/// position the user chose.
LogPlace PlaceLog(const TallyEntry &entry, int lengthIndex, const LogTables &tables);

/// The log an entry placed by the rule makes, as the lot keeps it: in the row of the species at
/// the place, measured as entered, told at the moment. The tally and the import both make their
/// logs so.
TallyLog MakeTallyLog(const QString &species, const LogPlace &place, const TallyEntry &entry,
                      LogTime time);
