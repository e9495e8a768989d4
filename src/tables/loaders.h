#pragma once
// The pick-list loaders: they fill the source lists of the work table from the table files. Each
// empties its list, reads its file from the top once and is done; nothing is kept.
//
// A table that is not there is reported ("Файл <path> не найден !") and ends the current user
// action silently (ActionAborted) with the list left empty; an empty path, which a catalogue
// gives after naming the missing file, ends it without a further word; a table that is there but
// cannot be read ends it with an Error that says why. A diameter key that is not an integer is
// reported ("Ошибка в файле <path> !") once per table file until the next material is chosen; the
// load goes on and so does the action. Nothing here ends the program: the lot the user has
// entered stays on screen.

#include <QSet>
#include <QString>

#include "textlist.h"

class MessageBoxes;

/// Where the loaders tell the user what they find, and which tables with bad diameter keys they
/// have told of since the material was chosen.
class TableNotices {
  public:
    explicit TableNotices(MessageBoxes &boxes) : boxes_(boxes) {}
    MessageBoxes &boxes() const { return boxes_; }
    /// A new material: a bad diameter key is reported again, once per table file.
    void forgetBadKeys() { badKeysTold_.clear(); }
    /// Tells of a bad diameter key in the table, unless that was told already.
    void badKey(const QString &path);

  private:
    MessageBoxes &boxes_;
    QSet<QString> badKeysTold_;
};

/// Every line of the species list, in file order; the selection index is set to 1. A file that
/// cannot be read raises an Error that names it.
void LoadSpeciesList(const QString &path, TextList &species);

/// The header cells of the table ("нет" for an empty one).
void LoadLengthList(const QString &path, TextList &lengths, TableNotices &notices);

/// The keys of every line after the header, unchanged, each checked to be an integer.
void LoadDiameterList(const QString &path, TextList &diameters, TableNotices &notices);

/// The cells of the first line whose key equals the diameter text, or of the last line when no
/// key does.
void LoadCategoryRow(const QString &path, const QString &diameter, TextList &lengths,
                     TableNotices &notices);
