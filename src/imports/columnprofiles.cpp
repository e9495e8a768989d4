/*
 * Sets which columns of a log list are read, from a typed option or from an earlier choice kept in
 * the settings. remember stores the columns under a key made from the headings, and applied
 * restores them for a list with the same key. Both ways of setting columns replace them only after
 * the whole set has passed its checks.
 */
#include "columnprofiles.h"

#include <QCryptographicHash>
#include <QStringList>

std::optional<LogListLayout> LayoutWithColumns(LogListLayout layout, const QString &named,
                                               QString *why)
{
    const QStringList names = named.split(u',');
    const auto refuse = [&](const QString &reason) -> std::optional<LogListLayout> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (names.size() < 3 || names.size() > ListColumnCount)
        return refuse(QStringLiteral("--columns «%1»: пишется порода,длина,диаметр[,кол-во] — "
                                     "номера столбцов или их заголовки")
                          .arg(named));
    // -1 marks a column not given; with three names the last one keeps it.
    std::array<int, ListColumnCount> columns{-1, -1, -1, -1};
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).trimmed();
        bool number = false;
        const int n = name.toInt(&number);
        // Typed numbers count from 1: "3" becomes index 2, and "0" becomes -1, which is refused
        // below.
        int column = number ? n - 1 : -1;
        // A name that reads as a number is never looked up as a heading; of equal headings the
        // first wins.
        if (!number)
            for (int c = 0; c < layout.headings.size() && column < 0; ++c)
                if (layout.heading &&
                    layout.headings.at(c).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                    column = c;
        if (column < 0 || column >= std::max<qsizetype>(layout.headings.size(), 1))
            return refuse(QStringLiteral("--columns: столбца «%1» в списке нет (%2)")
                              .arg(name, layout.headings.join(QStringLiteral(", "))));
        if (std::find(columns.begin(), columns.end(), column) != columns.end())
            return refuse(QStringLiteral("--columns: столбец «%1» назван дважды").arg(name));
        columns[static_cast<size_t>(i)] = column;
    }
    layout.columns = columns;
    return layout;
}

QString ColumnProfiles::keyOf(const LogListLayout &layout)
{
    // Headings and separator both enter the hash, so renaming or reordering columns leads to
    // another key.
    const QByteArray heading = layout.headings.join(layout.separator).toUtf8();
    return QStringLiteral("import/columns/") +
           QString::fromLatin1(QCryptographicHash::hash(heading, QCryptographicHash::Sha1).toHex());
}

LogListLayout ColumnProfiles::applied(LogListLayout layout) const
{
    if (!layout.heading)
        return layout;
    const QStringList remembered = settings_.value(keyOf(layout)).toString().split(u',');
    // A missing setting splits into one empty text, so the layout is returned unchanged.
    if (remembered.size() != ListColumnCount)
        return layout;
    std::array<int, ListColumnCount> columns{};
    for (int i = 0; i < ListColumnCount; ++i) {
        bool number = false;
        columns[i] = remembered.at(i).toInt(&number);
        // -1 is accepted because an optional column may have been stored as not given.
        if (!number || columns[i] < -1 || columns[i] >= layout.headings.size())
            return layout;
    }
    layout.columns = columns;
    return layout;
}

void ColumnProfiles::remember(const LogListLayout &layout)
{
    if (!layout.heading || !layout.complete())
        return;
    QStringList columns;
    for (int column : layout.columns)
        columns.append(QString::number(column));
    settings_.setValue(keyOf(layout), columns.join(u','));
}
