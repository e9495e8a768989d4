/*
 * Keeps the table directory and five fixed file paths in global variables, and picks whips tables
 * by species number. BuildTablePaths() or BuildTablePathsIn() must run before the paths are used,
 * as the whips look-ups also read the global directory. Calling either again replaces all six
 * texts.
 */
#include "tablepaths.h"

#include <array>

#include <QDir>
#include <QFileInfo>

#include "common/messages.h"

QString TableDirectoryPath;
QString RoundTimberTablePath;
QString PolesTablePath;
QString SpeciesListPath;
QString SmallWoodTablePath;
QString FirewoodTablePath;

namespace {

// Indexed by species number minus one: species 1 is "sr.tab", species 10 "lpr.tab".
constexpr std::array<const char *, 10> CategoryTables = {"sr.tab", "er.tab", "lr.tab", "kr.tab",
                                                         "pr.tab", "dr.tab", "br.tab", "brr.tab",
                                                         "or.tab", "lpr.tab"};

// The first ten positions serve the same species numbers as the list above; species 11 starts at
// "av.tab".
constexpr std::array<const char *, 14> VolumeTables = {
    "sv.tab",  "ev.tab", "lv.tab",  "kv.tab", "pv.tab",  "dv.tab",  "bv.tab",
    "brv.tab", "ov.tab", "lpv.tab", "av.tab", "klv.tab", "grv.tab", "olv.tab"};

template <std::size_t N>
QString nameFrom(const std::array<const char *, N> &names, int speciesNumber)
{
    // The range is tested before the array is indexed; number 0 would otherwise read position -1.
    if (speciesNumber < 1 || speciesNumber > static_cast<int>(N))
        return QString();
    return QString::fromLatin1(names[speciesNumber - 1]);
}

QString checkedPath(const QString &fileName)
{
    // The directory is read at each call, so a later change of folder takes effect at once. An
    // empty name leaves the bare directory, which fails the check and is reported.
    const QString path = TableDirectoryPath + fileName;
    if (RegularFileExists(path))
        return path;
    Messages().plain(QStringLiteral("Не найден файл: ") + path);
    return QString();
}

} // namespace

void BuildTablePaths(const QString &executableDirectory)
{
    QString dir = QDir::fromNativeSeparators(executableDirectory);
    if (!dir.endsWith(u'/'))
        dir += u'/';
    // From "/opt/app" this passes on "/opt/app/tab", and the callee adds the last slash.
    BuildTablePathsIn(dir + QStringLiteral("tab"));
}

void BuildTablePathsIn(const QString &tableDirectory)
{
    TableDirectoryPath = QDir::fromNativeSeparators(tableDirectory);
    // Must come before the joins below, or "tab" and "td.tab" would merge into "tabtd.tab".
    if (!TableDirectoryPath.endsWith(u'/'))
        TableDirectoryPath += u'/';
    RoundTimberTablePath = TableDirectoryPath + QStringLiteral("vkrug.tab");
    PolesTablePath = TableDirectoryPath + QStringLiteral("vgerd.tab");
    SpeciesListPath = TableDirectoryPath + QStringLiteral("porods.tab");
    SmallWoodTablePath = TableDirectoryPath + QStringLiteral("vmelk.tab");
    FirewoodTablePath = TableDirectoryPath + QStringLiteral("td.tab");
}

QString CategoryTableName(int speciesNumber)
{
    return nameFrom(CategoryTables, speciesNumber);
}

QString VolumeTableName(int speciesNumber)
{
    return nameFrom(VolumeTables, speciesNumber);
}

QString CategoryTablePath(int speciesNumber)
{
    return checkedPath(CategoryTableName(speciesNumber));
}

QString VolumeTablePath(int speciesNumber)
{
    return checkedPath(VolumeTableName(speciesNumber));
}

bool RegularFileExists(const QString &path)
{
    const QFileInfo info(path);
    // isFile() is what turns down a directory, which also exists.
    return !path.isEmpty() && info.exists() && info.isFile();
}
