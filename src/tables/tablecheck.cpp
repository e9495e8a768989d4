#include "tablecheck.h"

#include <cmath>
#include <optional>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include "common/errors.h"
#include "common/numtext.h"
#include "tablefile.h"
#include "tablepaths.h"
#include "tablerow.h"

namespace {

constexpr int SpeciesCount = 14;
constexpr int CategorySpecies = 10;

enum class Columns { Lengths, Categories };

class Checker {
  public:
    explicit Checker(QString directory) : dir_(std::move(directory)) {}

    QList<TableFinding> run();

  private:
    void fault(const QString &file, int line, int cell, const QString &message)
    {
        findings_.append({file, line, cell, message, true});
    }
    void warn(const QString &file, int line, int cell, const QString &message)
    {
        findings_.append({file, line, cell, message, false});
    }

    // The numbered lines of a file, empty ones included; nullopt when the file is unusable.
    struct Line {
        int number;
        QString text;
    };
    std::optional<QList<Line>> readLines(const QString &file, bool table);
    void checkFields(const QString &file, const Line &line);
    bool checkKey(const QString &file, const Line &line);

    void checkSpeciesList();
    void checkVolumeTable(const QString &file, Columns columns);
    void checkCategoryTable(const QString &file, const QString &volumeFile);

    QString dir_;
    QList<TableFinding> findings_;
    QHash<QString, QSet<QString>> volumeKeys_;
    QHash<QString, int> volumeColumns_;
};

std::optional<QList<Checker::Line>> Checker::readLines(const QString &file, bool table)
{
    const QString path = QDir(dir_).filePath(file);
    if (!RegularFileExists(path)) {
        fault(file, 0, -1, QStringLiteral("файла нет"));
        return std::nullopt;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        fault(file, 0, -1, QStringLiteral("не открывается: ") + f.errorString());
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    if (table && bytes.indexOf('\x1a') >= 0)
        bytes.truncate(bytes.indexOf('\x1a'));
    if (bytes.isEmpty()) {
        fault(file, 0, -1, QStringLiteral("файл пуст"));
        return std::nullopt;
    }
    if (bytes.contains('\0')) {
        fault(file, 0, -1, QStringLiteral("двоичный файл, а не текст"));
        return std::nullopt;
    }
    bool highBytes = false;
    for (char c : bytes)
        highBytes = highBytes || static_cast<unsigned char>(c) >= 0x80;
    if (highBytes) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString asUtf8 = utf8.decode(bytes);
        if (!utf8.hasError()) {
            fault(file, 0, -1, QStringLiteral("текст в UTF-8, а нужен windows-1251"));
            return std::nullopt;
        }
        if (bytes.contains('\x98')) {
            fault(file, 0, -1, QStringLiteral("байт 0x98 не входит в windows-1251"));
            return std::nullopt;
        }
    }
    QStringList texts = DecodeWindows1251(bytes).split(u'\n');
    if (!texts.isEmpty() && texts.back().isEmpty())
        texts.removeLast();
    QList<Line> lines;
    for (int i = 0; i < texts.size(); ++i) {
        QString text = texts[i];
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (text.isEmpty() && table) {
            warn(file, i + 1, -1, QStringLiteral("пустая строка (программа её пропускает)"));
            continue;
        }
        lines.append({i + 1, text});
    }
    if (lines.isEmpty()) {
        fault(file, 0, -1, QStringLiteral("в файле нет строк"));
        return std::nullopt;
    }
    return lines;
}

void Checker::checkFields(const QString &file, const Line &line)
{
    const QStringList fields = line.text.split(u'\t');
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].size() > MaxFieldLength)
            fault(file, line.number, i,
                  QStringLiteral("поле длиннее %1 символов").arg(MaxFieldLength));
    int cells = static_cast<int>(fields.size()) - 1;
    if (cells > 0 && fields.back().isEmpty())
        --cells; // a closing tab adds no cell
    if (cells > MaxRowCells)
        fault(file, line.number, -1,
              QStringLiteral("%1 ячеек, а читаются только первые %2").arg(cells).arg(MaxRowCells));
    for (int i = 1; i < fields.size() && i <= MaxRowCells; ++i)
        if (fields[i].size() > CellLength)
            fault(file, line.number, i,
                  QStringLiteral("«%1» длиннее %2 символов, будет прочитано как «%3»")
                      .arg(fields[i])
                      .arg(CellLength)
                      .arg(fields[i].left(CellLength)));
}

bool Checker::checkKey(const QString &file, const Line &line)
{
    const QString key = RowKey(line.text);
    if (ParseInteger(key).ok())
        return true;
    fault(file, line.number, 0, QStringLiteral("диаметр «%1» не целое число").arg(key));
    return false;
}

void Checker::checkSpeciesList()
{
    const QString file = QStringLiteral("porods.tab");
    const auto lines = readLines(file, false);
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
                 QStringLiteral("порода «%1» уже есть: её строки посчитаются дважды")
                     .arg(line.text));
        seen.insert(line.text);
    }
    if (names < SpeciesCount)
        fault(
            file, 0, -1,
            QStringLiteral("пород %1, а таблицы хлыстов есть для %2").arg(names).arg(SpeciesCount));
}

void Checker::checkVolumeTable(const QString &file, Columns columns)
{
    const auto lines = readLines(file, true);
    if (!lines)
        return;
    const Line &header = lines->front();
    checkFields(file, header);
    const int last = SplitTableRow(header.text);
    volumeColumns_[file] = last + 1;
    for (int i = 0; i <= last; ++i) {
        const QString cell = RowCells[i];
        if (columns == Columns::Categories && cell != QString::number(i + 1))
            fault(file, header.number, i + 1,
                  QStringLiteral("заголовок «%1», а нужен номер разряда %2").arg(cell).arg(i + 1));
        if (columns == Columns::Lengths && cell == NoValue)
            fault(file, header.number, i + 1, QStringLiteral("пустой заголовок длины"));
    }

    struct Previous {
        double value;
        QString key;
    };
    QList<std::optional<Previous>> previous(MaxRowCells);
    std::optional<int> previousDiameter;
    QSet<QString> &keys = volumeKeys_[file];
    for (qsizetype n = 1; n < lines->size(); ++n) {
        const Line &line = (*lines)[n];
        checkFields(file, line);
        if (!checkKey(file, line))
            continue;
        const QString key = RowKey(line.text);
        keys.insert(key);
        const int diameter = ParseInteger(key).value;
        const bool ascending = !previousDiameter || diameter > *previousDiameter;
        if (!ascending)
            warn(file, line.number, 0,
                 QStringLiteral("диаметр %1 не больше предыдущего").arg(key.trimmed()));
        previousDiameter = diameter;

        const int cells = SplitTableRow(line.text);
        if (cells > last)
            warn(file, line.number, -1,
                 QStringLiteral("ячеек больше, чем столбцов в заголовке: лишние не читаются"));
        for (int i = 0; i <= cells; ++i) {
            const QString cell = RowCells[i];
            if (cell == NoValue)
                continue;
            double value = 0;
            try {
                value = ParseFloat(cell);
            } catch (const Error &) {
                fault(file, line.number, i + 1,
                      QStringLiteral("объём «%1» не число с точкой").arg(cell));
                continue;
            }
            if (value < 0 || !std::isfinite(value))
                fault(file, line.number, i + 1,
                      QStringLiteral("объём «%1» не может быть таким").arg(cell));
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
    const auto lines = readLines(file, true);
    if (!lines)
        return;
    checkFields(file, lines->front());
    if (lines->size() < 2)
        fault(file, 0, -1, QStringLiteral("нет ни одной строки после заголовка"));
    const bool volumesRead = volumeKeys_.contains(volumeFile);
    for (qsizetype n = 1; n < lines->size(); ++n) {
        const Line &line = (*lines)[n];
        checkFields(file, line);
        if (!checkKey(file, line))
            continue;
        const QString key = RowKey(line.text);
        const int cells = SplitTableRow(line.text);
        for (int i = 0; i <= cells; ++i)
            if (RowCells[i] == NoValue)
                fault(file, line.number, i + 1, QStringLiteral("пустая длина разряда"));
        if (!volumesRead)
            continue;
        if (!volumeKeys_[volumeFile].contains(key))
            warn(file, line.number, 0,
                 QStringLiteral("диаметра %1 нет в %2: объём будет «нет»").arg(key, volumeFile));
        if (cells + 1 > volumeColumns_[volumeFile])
            warn(file, line.number, -1,
                 QStringLiteral("разрядов %1, а в %2 их %3")
                     .arg(cells + 1)
                     .arg(volumeFile)
                     .arg(volumeColumns_[volumeFile]));
    }
}

QList<TableFinding> Checker::run()
{
    checkSpeciesList();
    for (const char *file : {"vkrug.tab", "vgerd.tab", "vmelk.tab", "td.tab"})
        checkVolumeTable(QString::fromLatin1(file), Columns::Lengths);
    for (int n = 1; n <= SpeciesCount; ++n)
        checkVolumeTable(VolumeTableName(n),
                         n <= CategorySpecies ? Columns::Categories : Columns::Lengths);
    for (int n = 1; n <= CategorySpecies; ++n)
        checkCategoryTable(CategoryTableName(n), VolumeTableName(n));
    return findings_;
}

} // namespace

QList<TableFinding> CheckTableDirectory(const QString &directory)
{
    return Checker(directory).run();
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
