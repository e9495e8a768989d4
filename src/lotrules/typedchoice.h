#pragma once
// What a text typed into a list chooses. The pick list beside the grid passes over the items
// while the user types and settles when the typing ends; the tally panel's lists choose as the
// keys come. Both rules are plain functions of the items and the typed text.

#include <QString>
#include <QStringList>

/// What a typing in the pick list ends on: an item of the list, a count beyond the count list,
/// or nothing (the cell gets back its value from before the typing).
struct TypingChoice {
    int index = -1; ///< the item chosen, or -1
    int count = 0;  ///< a count beyond the list (1 to MaxLotCount) when no item is chosen
    bool chosen() const { return index >= 0 || count > 0; }
};

/// The whole typed text when it is an item's text (blanks and case aside), or, in the count
/// list, a whole number of pieces up to the most a row holds; else the selected item when it
/// begins with what was typed since the last pause (the item the user sees); else nothing.
TypingChoice ChoiceAtTypingEnd(const QStringList &items, const QString &typed,
                               const QString &sinceLastPause, int selected, bool countList);

/// The item a text typed into a list of the tally chooses: the item the text is (numbers equal
/// in value, so "6" is 6.0; other texts regardless of case), else the first item that begins
/// with it. The current item stays while the text matches it as well as any other does.
/// Returns -1 when no item matches.
int ItemChosenByTyping(const QStringList &items, const QString &typed, int current);
