#pragma once
// Lot files: the material and every row of a lot as the user entered it, in a versioned,
// tab-separated UTF-8 text that a person can read in an editor and a spreadsheet can open.
//
// clang-format off
//   Дербаль: партия лесоматериалов<TAB>версия 3
//   Материал<TAB>Круглые лесоматериалы
//   Организация<TAB>…            (the ten details of the lot, each on its line, in this order:
//   …                             Организация … Дата обмера, the date as 2026-12-15 or empty)
//   Дата обмера<TAB>2026-12-15
//   Строк<TAB>2
//   Порода<TAB>Длина, м.<TAB>Диаметр, см.<TAB>Кол-во, ед.<TAB>Объём ед., м.куб.<TAB>Объём всех, м.куб.<TAB>Разряд
//   Сосна<TAB>4.0<TAB>24<TAB>     5<TAB>0.23<TAB>      1.1500<TAB>
//   Ель<TAB>6.5<TAB>30<TAB>   100<TAB>нет<TAB>нет<TAB>
//   Записей пересчёта<TAB>2       (version 3: the logs the tally counted, oldest first)
//   Время<TAB>Порода<TAB>Длина, м.<TAB>Диаметр, см.<TAB>Замер, см.<TAB>Кол-во, ед.<TAB>Разряд
//   2026-12-15T10:15:02+03:00<TAB>Сосна<TAB>4.0<TAB>24<TAB>24.3<TAB>1<TAB>
//   2026-12-15T10:15:09+03:00<TAB>Сосна<TAB>4.0<TAB>24<TAB>23.0<TAB>4<TAB>
// clang-format on
//
// A lot without logs is written in version 2, as before, so that older programs open it; the
// logs of a row never outnumber its pieces (the rest were counted by hand).
// Version 1 had no details: such a file still opens, with empty details. Each row holds the
// grid's six texts as they are, and for whips of a species with a category
// table the category number chosen (two categories may share a length). The count of rows makes
// a cut file show. A backslash, a tab, a line feed or a carriage return inside a text is written
// as a backslash and a letter: \\, \t, \n or \r. Saving is atomic: the text goes to a temporary
// file in the same folder, is flushed to disk and then renamed over the old file, so a failure
// leaves the old file whole.

#include <QList>
#include <QString>
#include <QStringList>

#include "common/atomicfile.h"
#include "common/itemrow.h"
#include "common/material.h"
#include "common/tallylog.h"
#include "lotdetails.h"

/// A lot as the work table holds it. The list is Qt's shared one: a copy of the table's rows
/// costs nothing until either side changes.
struct Lot {
    Material material = Material::Roundwood;
    QList<ItemRow> rows;
    LotDetails details;
    /// The logs the tally counted into the rows, oldest first.
    QList<TallyLog> logs;
    bool operator==(const Lot &) const = default;
};

/// The lines of a lot file before its first row, as this program writes it: row k of the lot is
/// line k + LotLinesBeforeRows.
constexpr int LotLinesBeforeRows = 4 + DetailFieldCount;
/// Where the parts of a lot file stand, by line (from 1): the material on line 2, row k (from 1)
/// on line linesBeforeRows + k, then the count of logs, their headings and log k (from 1).
struct LotFileLines {
    int linesBeforeRows = LotLinesBeforeRows;
    int rows = 0;
    static constexpr int MaterialLine = 2;
    int rowLine(int row) const { return linesBeforeRows + row; }
    int logCountLine() const { return rowLine(rows) + 1; }
    int logLine(int log) const { return logCountLine() + 1 + log; }
};

/// The largest lot file that is opened: about a million rows.
constexpr qint64 MaxLotFileBytes = 64LL * 1024 * 1024;

/// The text of a lot file.
QByteArray LotFileText(const Lot &lot);

/// What reading a lot file gave: the lot, or what is wrong and on which line (0: the file).
struct LotParse {
    Lot lot;
    QString error;
    int line = 0;
    int linesBeforeRows = LotLinesBeforeRows; ///< of the file read (fewer in a version 1 file)
    bool ok() const { return error.isEmpty(); }
};

/// Reads the text of a lot file; never raises. The texts are checked for their form: a length
/// in plain decimal digits (or "нет"), a diameter, a count and a category in plain whole digits
/// (no sign, no hexadecimal, no exponent), the count written as the grid writes it. Fields in
/// double quotes, as a spreadsheet saves text, are read without them; a length or a measured
/// diameter with a decimal comma, as a spreadsheet of a Russian session saves it, as with a
/// point. Whether the tables know
/// the species, and which of their lengths and diameters a number stands for, is for the caller.
LotParse ParseLotFile(const QByteArray &bytes);

/// Reads a lot file; a file that cannot be read is an error of line 0. A file whose first line
/// is not a lot's is refused from it, unread; a lot file above MaxLotFileBytes is refused.
LotParse ReadLotFile(const QString &path);

/// Writes the lot atomically; raises an Error that names the file and the reason.
void SaveLotFile(const QString &path, const Lot &lot);

/// "Ошибка в файле партии <path>, строка <line>: <error>" (without the line for line 0).
QString LotErrorText(const QString &path, const LotParse &parse);
