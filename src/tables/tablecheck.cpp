/*
 * Checks the table files of a folder and gathers what is wrong as a list of findings, faults and
 * warnings mixed in the order met. Both entry points make one Checker, run it over the species
 * list and then the tables, and hand back its list. A file's bytes are judged first, then its
 * lines, then its fields, keys and cells; a file that fails an early stage is left there and the
 * next one is taken. Volume tables have to go before category tables, which are compared with the
 * diameters and column counts the former left behind.
 */
#include "tablecheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include "common/errors.h"
#include "common/numtext.h"
#include "tablefile.h"
#include "tablefolder.h"
#include "tablerow.h"

namespace {

// What the header cells of a volume table must be: lengths, where a cell just may not be empty, or
// category numbers, which must run 1, 2, 3 and so on.
enum class Columns { Lengths, Categories };

// Outside text quoted in a finding is cut to a readable length.
QString quoted(const QString &text)
{
    constexpr int Shown = 40;
    return u'«' + (text.size() > Shown ? text.left(Shown) + u'…' : text) + u'»';
}

// The 1-based line of a byte offset.
int lineAt(const QByteArray &bytes, qsizetype offset)
{
    return static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n')) + 1;
}

// One run over one folder. The findings and what is known of the volume tables build up from call
// to call, so a second run needs a new Checker.
class Checker {
  public:
    Checker(QString directory, bool reportMissing)
        : dir_(std::move(directory)), reportMissing_(reportMissing)
    {
    }

    void checkSpeciesList(bool forWhips);
    void checkVolumeTable(const QString &file, Columns columns);
    void checkCategoryTable(const QString &file, const QString &volumeFile);
    const QList<TableFinding> &findings() const { return findings_; }

  private:
    void fault(const QString &file, int line, int cell, const QString &message)
    {
        findings_.append({file, line, cell, message, true});
    }
    void warn(const QString &file, int line, int cell, const QString &message)
    {
        findings_.append({file, line, cell, message, false});
    }

    // The numbered lines of a file as the program reads them; nullopt when the file is unusable.
    struct Line {
        int number;
        QString text;
    };
    // Whoever gets nullopt can just return: the reason is already among the findings, unless the
    // file is missing and reportMissing_ is false.
    std::optional<QList<Line>> readLines(const QString &file, TextFileKind kind);
    bool checkBytes(const QString &file, const QByteArray &all, TextFileKind kind);
    void checkFields(const QString &file, const Line &line);
    bool checkKey(const QString &file, const Line &line);

    QString dir_;
    bool reportMissing_;
    QList<TableFinding> findings_;
    // Row keys by volume table file. An entry, even an empty one, also shows that the table could
    // be read, which checkCategoryTable asks before it compares.
    QHash<QString, QSet<QString>> volumeKeys_;
    QHash<QString, int> volumeColumns_;
};

// What the bytes of a file say before it is read as lines: whether it is windows-1251 text at
// all, and whether its line ends and its end are those the program reads.
bool Checker::checkBytes(const QString &file, const QByteArray &all, TextFileKind kind)
{
    // In a table the text ends at the first Ctrl-Z, so the checks below look at the part before
    // it. In the species list the byte has no such meaning here.
    const qsizetype ctrlZ = kind == TextFileKind::Table ? all.indexOf('\x1a') : -1;
    const QByteArray bytes = ctrlZ >= 0 ? all.left(ctrlZ) : all;
    if (ctrlZ >= 0) {
        const QByteArray after = all.mid(ctrlZ + 1);
        // Line ends, spaces and further Ctrl-Z bytes after the first are mere padding and raise no
        // warning.
        const bool data = std::any_of(after.begin(), after.end(), [](char c) {
            return c != '\r' && c != '\n' && c != ' ' && c != '\x1a';
        });
        if (data)
            warn(file, lineAt(all, ctrlZ), -1,
                 QStringLiteral("после Ctrl-Z ещё есть данные: программа их не читает"));
    }
    if (bytes.isEmpty()) {
        fault(file, 0, -1, QStringLiteral("файл пуст"));
        return false;
    }
    if (bytes.contains('\0')) {
        fault(file, 0, -1, QStringLiteral("двоичный файл, а не текст"));
        return false;
    }
    // Plain ASCII is valid UTF-8 as well as windows-1251, so the UTF-8 test makes sense just when
    // a byte above 0x7F is present. Cyrillic in windows-1251 seldom passes it: "нет" is ED E5 F2,
    // and E5 cannot follow ED in UTF-8.
    const bool highBytes =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    if (highBytes) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString asUtf8 = utf8.decode(bytes);
        if (!utf8.hasError()) {
            fault(file, 0, -1, QStringLiteral("текст в UTF-8, а нужен windows-1251"));
            return false;
        }
        // Has to come after the UTF-8 test: "И" in UTF-8 is D0 98, so a UTF-8 text would otherwise
        // be told of a stray byte and not of its encoding.
        if (bytes.contains('\x98')) {
            fault(file, 0, -1, QStringLiteral("байт 0x98 не входит в windows-1251"));
            return false;
        }
    }
    // Looks for a CR without an LF after it, the last byte included. The first one is told and the
    // search ends, so a file with CR line ends gives one finding and not hundreds; the file is
    // still read on.
    for (qsizetype cr = bytes.indexOf('\r'); cr >= 0; cr = bytes.indexOf('\r', cr + 1)) {
        if (cr + 1 < bytes.size() && bytes[cr + 1] == '\n')
            continue;
        fault(file, lineAt(bytes, cr), -1,
              QStringLiteral("конец строки одним CR: программа не делит по нему строки и читает "
                             "их как одну"));
        break;
    }
    return true;
}

std::optional<QList<Checker::Line>> Checker::readLines(const QString &file, TextFileKind kind)
{
    const QString path = QDir(dir_).filePath(file);
    if (!RegularFileExists(path)) {
        if (reportMissing_)
            fault(file, 0, -1, QStringLiteral("файла нет"));
        return std::nullopt;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        fault(file, 0, -1,
              QStringLiteral("не открывается: ") + ReadFailureText(path, f.errorString()));
        return std::nullopt;
    }
    // The raw bytes are looked at before the file is read again as lines, since line ends, Ctrl-Z
    // and encoding can no longer be told from the lines.
    if (!checkBytes(file, f.readAll(), kind))
        return std::nullopt;
    f.close();

    const TextFileLines read = ReadTextFileLines(path, kind);
    if (!read.ok()) {
        fault(file, 0, -1, read.failure);
        return std::nullopt;
    }
    QList<Line> lines;
    int expected = 1;
    for (qsizetype i = 0; i < read.lines.size(); ++i) {
        // The lines the reader passed over are the empty ones.
        for (; expected < read.numbers[i]; ++expected)
            warn(file, expected, -1, QStringLiteral("пустая строка (программа её пропускает)"));
        expected = read.numbers[i] + 1;
        lines.append({read.numbers[i], read.lines[i]});
    }
    if (lines.isEmpty()) {
        fault(file, 0, -1, QStringLiteral("в файле нет строк"));
        return std::nullopt;
    }
    return lines;
}

void Checker::checkFields(const QString &file, const Line &line)
{
    // Field 0 is the key, so the index of a field is also its cell number in a finding.
    const QStringList fields = line.text.split(u'\t');
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].size() > MaxFieldLength)
            fault(file, line.number, i,
                  QStringLiteral("поле длиннее %1 символов").arg(MaxFieldLength));
    // "12\t0.05\t0.07\t" splits into four fields: the key, two cells and the empty text after the
    // closing tab. That makes 3 here and 2 after the correction below.
    int cells = static_cast<int>(fields.size()) - 1;
    if (cells > 0 && fields.back().isEmpty())
        --cells; // a closing tab adds no cell
    if (cells > MaxRowCells)
        fault(file, line.number, -1,
              QStringLiteral("%1 ячеек, а читаются только первые %2").arg(cells).arg(MaxRowCells));
    // Starts after the key and stops at MaxRowCells, as cells beyond it are not read and have been
    // told of above.
    for (int i = 1; i < fields.size() && i <= MaxRowCells; ++i)
        if (fields[i].size() > CellLength)
            fault(file, line.number, i,
                  QStringLiteral("%1 длиннее %2 символов, будет прочитано как «%3»")
                      .arg(quoted(fields[i]))
                      .arg(CellLength)
                      .arg(fields[i].left(CellLength)));
}

// False tells the caller to leave the row: without a whole number as diameter it can be neither
// ordered nor matched with another table.
bool Checker::checkKey(const QString &file, const Line &line)
{
    const QString key = RowKey(line.text);
    if (ParseInteger(key).ok())
        return true;
    fault(file, line.number, 0, QStringLiteral("диаметр %1 не целое число").arg(quoted(key)));
    return false;
}

void Checker::checkSpeciesList(bool forWhips)
{
    const QString file = SpeciesListName();
    const auto lines = readLines(file, TextFileKind::SpeciesList);
    if (!lines)
        return;
    QSet<QString> seen;
    int names = 0;
    for (const Line &line : *lines) {
        if (line.text.isEmpty()) {
            // Empty lines at the end are dropped; an inner one would be a nameless species.
            continue;
        }
        ++names;
        if (line.number > names)
            fault(file, line.number, -1,
                  QStringLiteral("перед этой строкой пустая строка: номера пород сдвинутся"));
        if (seen.contains(line.text))
            warn(file, line.number, -1,
                 QStringLiteral("порода %1 уже есть: её строки посчитаются дважды")
                     .arg(quoted(line.text)));
        seen.insert(line.text);
    }
    // Names that occur twice count here as well, and more names than there are whips tables is no
    // finding.
    if (forWhips && names < WhipsSpeciesCount)
        fault(file, 0, -1,
              QStringLiteral("пород %1, а таблицы хлыстов есть для %2")
                  .arg(names)
                  .arg(WhipsSpeciesCount));
}

void Checker::checkVolumeTable(const QString &file, Columns columns)
{
    const auto lines = readLines(file, TextFileKind::Table);
    if (!lines)
        return;
    const Line &header = lines->front();
    if (lines->size() < 2)
        warn(file, 0, -1,
             QStringLiteral("в таблице только заголовок: объёма не найдётся ни для "
                            "одного диаметра"));
    checkFields(file, header);
    RowCellArray cellTexts;
    const int last = SplitTableRow(header.text, cellTexts);
    // `last` is the index of the last header cell, so the count is one more. checkCategoryTable
    // compares its rows with it.
    volumeColumns_[file] = last + 1;
    for (int i = 0; i <= last; ++i) {
        const QString cell = cellTexts[i];
        // Compared as text, so a header "01" is a fault where "1" is wanted. The split leaves out
        // the key, hence i + 1 both for the category number and for the cell in the finding.
        if (columns == Columns::Categories && cell != QString::number(i + 1))
            fault(file, header.number, i + 1,
                  QStringLiteral("заголовок %1, а нужен номер разряда %2")
                      .arg(quoted(cell))
                      .arg(i + 1));
        if (columns == Columns::Lengths && cell == NoValue)
            fault(file, header.number, i + 1, QStringLiteral("пустой заголовок длины"));
    }

    struct Previous {
        double value;
        QString key;
    };
    // The last number read in each column with its diameter. A "нет" leaves it alone, so a column
    // with 0.10 at 14, "нет" at 16 and 0.09 at 18 is still a fault, told against diameter 14.
    QList<std::optional<Previous>> previous(MaxRowCells);
    std::optional<int> previousDiameter;
    // Makes the table's entry even when no row follows. The reference must stay valid through the
    // loop, so nothing may be inserted into volumeKeys_ there.
    QSet<QString> &keys = volumeKeys_[file];
    for (qsizetype n = 1; n < lines->size(); ++n) {
        const Line &line = (*lines)[n];
        checkFields(file, line);
        if (!checkKey(file, line))
            continue;
        const QString key = RowKey(line.text);
        keys.insert(key);
        const int diameter = ParseInteger(key).value;
        // Strictly greater, so a repeated diameter is warned of too. The comparison is with the
        // row just before: in 14, 18, 16, 20 the 16 alone is warned of.
        const bool ascending = !previousDiameter || diameter > *previousDiameter;
        if (!ascending)
            warn(file, line.number, 0,
                 QStringLiteral("диаметр %1 не больше предыдущего").arg(key.trimmed()));
        previousDiameter = diameter;

        const int cells = SplitTableRow(line.text, cellTexts);
        if (cells > last)
            warn(file, line.number, -1,
                 QStringLiteral("ячеек больше, чем столбцов в заголовке: лишние не читаются"));
        // Cells beyond the header's columns are checked like the others, although the warning
        // above says they are not read.
        for (int i = 0; i <= cells; ++i) {
            const QString cell = cellTexts[i];
            if (cell == NoValue)
                continue;
            double value = 0;
            // The error is caught cell by cell so that one bad number does not hide the findings
            // after it. `previous` then keeps the earlier value of that column.
            try {
                value = ParseFloat(cell);
            } catch (const Error &) {
                fault(file, line.number, i + 1,
                      QStringLiteral("объём %1 не число с точкой").arg(quoted(cell)));
                continue;
            }
            // Zero passes; a negative, infinite or NaN volume does not.
            if (value < 0 || !std::isfinite(value))
                fault(file, line.number, i + 1,
                      QStringLiteral("объём %1 не может быть таким").arg(quoted(cell)));
            // A thicker log of the same length cannot hold less, but an equal volume passes. In a
            // row out of order a smaller volume is to be expected, so the comparison is left out
            // there.
            if (ascending && previous[i] && value < previous[i]->value)
                fault(
                    file, line.number, i + 1,
                    QStringLiteral("объём %1 меньше, чем %2 при диаметре %3")
                        .arg(cell, FormatGeneral(previous[i]->value), previous[i]->key.trimmed()));
            previous[i] = Previous{value, key};
        }
    }
}

void Checker::checkCategoryTable(const QString &file, const QString &volumeFile)
{
    const auto lines = readLines(file, TextFileKind::Table);
    if (!lines)
        return;
    checkFields(file, lines->front());
    if (lines->size() < 2)
        fault(file, 0, -1, QStringLiteral("нет ни одной строки после заголовка"));
    // Asked before the loop, because operator[] below would itself add an entry for the table.
    // When the volume table could not be read, the comparisons are left out, or each row would be
    // warned of for that one reason.
    const bool volumesRead = volumeKeys_.contains(volumeFile);
    for (qsizetype n = 1; n < lines->size(); ++n) {
        const Line &line = (*lines)[n];
        checkFields(file, line);
        if (!checkKey(file, line))
            continue;
        const QString key = RowKey(line.text);
        RowCellArray cellTexts;
        const int cells = SplitTableRow(line.text, cellTexts);
        for (int i = 0; i <= cells; ++i)
            if (cellTexts[i] == NoValue)
                fault(file, line.number, i + 1, QStringLiteral("пустая длина разряда"));
        if (!volumesRead)
            continue;
        // The keys are compared as text and not as numbers, so two spellings of one diameter do
        // not match.
        if (!volumeKeys_[volumeFile].contains(key))
            warn(file, line.number, 0,
                 QStringLiteral("диаметра %1 нет в %2: объём будет «нет»").arg(key, volumeFile));
        // Fewer categories than the volume table has columns is accepted. Five cells against four
        // columns gives 5 > 4 and a warning, as the fifth category would have no volume column.
        if (cells + 1 > volumeColumns_[volumeFile])
            warn(file, line.number, -1,
                 QStringLiteral("разрядов %1, а в %2 их %3")
                     .arg(cells + 1)
                     .arg(volumeFile)
                     .arg(volumeColumns_[volumeFile]));
    }
}

// The whips volume tables of all species, then the category tables beside them.
void checkWhipsTables(Checker &checker)
{
    for (int n = 1; n <= WhipsSpeciesCount; ++n)
        checker.checkVolumeTable(VolumeTableName(n),
                                 HasCategoryTable(n) ? Columns::Categories : Columns::Lengths);
    // Relies on the loop above having covered the volume table of each species taken here; for one
    // it had not, the comparison would be silently left out.
    for (int n = 1; n <= CategorySpeciesCount; ++n)
        checker.checkCategoryTable(CategoryTableName(n), VolumeTableName(n));
}

} // namespace

// Here a missing file is a fault. Whips are passed over in the loop because they have a table for
// each species and not one for the material; checkWhipsTables takes those.
QList<TableFinding> CheckTableDirectory(const QString &directory)
{
    Checker checker(directory, true);
    checker.checkSpeciesList(true);
    for (Material material : AllMaterials)
        if (material != Material::Whips)
            checker.checkVolumeTable(MaterialTableName(material), Columns::Lengths);
    checkWhipsTables(checker);
    return checker.findings();
}

QList<TableFinding> CheckMaterialTables(const QString &directory, const QString &volumeTable)
{
    // A missing file is told by the program as it reads it; here only what is there counts.
    Checker checker(directory, false);
    // An empty table name stands for whips, which also asks for enough names in the species list.
    const bool whips = volumeTable.isEmpty();
    checker.checkSpeciesList(whips);
    if (whips)
        checkWhipsTables(checker);
    else
        checker.checkVolumeTable(volumeTable, Columns::Lengths);
    return checker.findings();
}

QString FindingText(const TableFinding &finding)
{
    QString text = finding.file;
    if (finding.line > 0)
        text += u':' + QString::number(finding.line);
    text += QStringLiteral(": ");
    if (finding.cell == 0)
        text += QStringLiteral("ключ: ");
    else if (finding.cell > 0)
        text += QStringLiteral("ячейка %1: ").arg(finding.cell);
    if (!finding.fault)
        text += QStringLiteral("предупреждение: ");
    return text + finding.message;
}

// Warnings are left out, and an empty result means there is nothing to tell the user.
QString TableFaultsMessage(const QList<TableFinding> &findings)
{
    constexpr int Shown = 5;
    QStringList lines;
    int faults = 0;
    for (const TableFinding &finding : findings) {
        if (!finding.fault)
            continue;
        // Counts on past the limit for the total: seven faults give five lines and then "всего
        // ошибок: 7".
        if (++faults <= Shown)
            lines.append(FindingText(finding));
    }
    if (faults == 0)
        return QString();
    return QStringLiteral("В таблицах найдены ошибки, объёмы могут быть неверны:\n") +
           lines.join(u'\n') +
           (faults > Shown ? QStringLiteral("\n… всего ошибок: %1.").arg(faults) : QString()) +
           QStringLiteral("\nПроверьте таблицы программой derbal-tabcheck.");
}
