/*
 * Matches typed text against list items under two rules, one for when typing ends and one for each
 * key typed. Both try the whole text before a beginning. At the end of typing only the selected
 * item may win by its beginning, while the other rule searches the whole list and prefers the
 * current item.
 */
#include "typedchoice.h"

#include "common/itemrow.h"
#include "common/numtext.h"

namespace {

// The item's text without the blanks that right-align the counts.
QStringView shown(const QString &item)
{
    return QStringView(item).trimmed();
}

bool beginsWith(const QString &item, const QString &typed)
{
    // Every string starts with an empty one, so without the first test empty typing would match
    // any item.
    return !typed.isEmpty() && shown(item).startsWith(typed, Qt::CaseInsensitive);
}

bool isTheItem(const QString &item, const QString &typed)
{
    const std::optional<double> itemValue = DecimalValue(item);
    const std::optional<double> typedValue = DecimalValue(typed);
    // Two numbers are compared by value alone, so "6" is "6.0".
    if (itemValue && typedValue)
        return *itemValue == *typedValue;
    return shown(item).compare(QStringView(typed).trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

TypingChoice ChoiceAtTypingEnd(const QStringList &items, const QString &typed,
                               const QString &sinceLastPause, int selected, bool countList)
{
    TypingChoice choice;
    const QString wanted = typed.trimmed();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (shown(items[i]).compare(wanted, Qt::CaseInsensitive) == 0) {
            choice.index = static_cast<int>(i);
            return choice;
        }
    // The digit test keeps out signed texts such as "+5", which toInt() would accept.
    if (countList && !wanted.isEmpty() && wanted.front().isDigit()) {
        bool ok = false;
        const int count = wanted.toInt(&ok);
        if (ok && count >= 1 && count <= MaxLotCount) {
            choice.count = count;
            return choice;
        }
    }
    if (selected >= 0 && selected < items.size() &&
        beginsWith(items[selected], sinceLastPause.trimmed()))
        choice.index = selected;
    return choice;
}

int ItemChosenByTyping(const QStringList &items, const QString &typed, int current)
{
    const QString wanted = typed.trimmed();
    if (wanted.isEmpty())
        return -1;
    const bool currentValid = current >= 0 && current < items.size();
    if (currentValid && isTheItem(items[current], wanted))
        return current;
    // Goes before the search by beginning: in "6.5", "6.0" a typed "6" chooses "6.0", though "6.5"
    // comes first.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (isTheItem(items[i], wanted))
            return static_cast<int>(i);
    // With "24" current, a typed "2" stays on it even if "20" stands earlier.
    if (currentValid && beginsWith(items[current], wanted))
        return current;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (beginsWith(items[i], wanted))
            return static_cast<int>(i);
    return -1;
}
