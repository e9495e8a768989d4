#pragma once
// A list of texts with a selection index: what the source lists of the work table are
// (species, lengths, diameters, counts). They are never shown, so they are plain data.

#include <QString>
#include <QStringList>

struct TextList {
    QStringList items;
    int itemIndex = -1; ///< selected item, -1 for none

    void clear()
    {
        items.clear();
        itemIndex = -1;
    }
    void append(const QString &text) { items.append(text); }
    int count() const { return static_cast<int>(items.size()); }
    /// The text at the index, or an empty text when there is no such item.
    QString at(int index) const { return items.value(index); }
    /// Sets the selection; an index outside the list leaves the list without a selection.
    void setItemIndex(int index) { itemIndex = (index >= 0 && index < count()) ? index : -1; }
};
