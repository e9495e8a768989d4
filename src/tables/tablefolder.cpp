/*
 * Turns a species number or a material into a file name and joins it to a folder path. The
 * constructor gives a path its closing slash once, so the joins need no separator. The static
 * makers end in that constructor, and the whips paths pass through one check that reports a
 * missing file.
 */
#include "tablefolder.h"

#include <array>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "common/messages.h"

namespace {

// Position is species number minus one, so reordering the names changes which file a species
// reads. The size comes from the header's constant: a surplus name does not compile, a missing one
// leaves a null pointer at the end.
constexpr std::array<const char *, CategorySpeciesCount> CategoryTables = {
    "sr.tab", "er.tab", "lr.tab",  "kr.tab", "pr.tab",
    "dr.tab", "br.tab", "brr.tab", "or.tab", "lpr.tab"};

constexpr std::array<const char *, WhipsSpeciesCount> VolumeTables = {
    "sv.tab",  "ev.tab", "lv.tab",  "kv.tab", "pv.tab",  "dv.tab",  "bv.tab",
    "brv.tab", "ov.tab", "lpv.tab", "av.tab", "klv.tab", "grv.tab", "olv.tab"};

template <std::size_t N>
QString nameFrom(const std::array<const char *, N> &names, int speciesNumber)
{
    // Number 8 reads names[7], "brr.tab" in the category list; 0 or 11 gives an empty name there.
    if (speciesNumber < 1 || speciesNumber > static_cast<int>(N))
        return QString();
    return QString::fromLatin1(names[speciesNumber - 1]);
}

} // namespace

QString SpeciesListName()
{
    return QStringLiteral("porods.tab");
}

QString MaterialTableName(Material material)
{
    switch (material) {
    // Whips have a table per species, so no single name fits and the empty text below is returned.
    case Material::Whips:
        break;
    case Material::Roundwood:
        return QStringLiteral("vkrug.tab");
    case Material::Poles:
        return QStringLiteral("vgerd.tab");
    case Material::SmallWood:
        return QStringLiteral("vmelk.tab");
    case Material::Firewood:
        return QStringLiteral("td.tab");
    }
    return QString();
}

QString CategoryTableName(int speciesNumber)
{
    return nameFrom(CategoryTables, speciesNumber);
}

QString VolumeTableName(int speciesNumber)
{
    return nameFrom(VolumeTables, speciesNumber);
}

TableFolder::TableFolder(const QString &directory) : path_(QDir::fromNativeSeparators(directory))
{
    if (!path_.endsWith(u'/'))
        path_ += u'/';
}

TableFolder TableFolder::besideProgram(const QString &executableDirectory)
{
    QString dir = QDir::fromNativeSeparators(executableDirectory);
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return TableFolder(dir + QStringLiteral("tab"));
}

TableFolder TableFolder::chosen(const QString &directory)
{
    // The empty text is tested here because the constructor would turn it into "/". The program's
    // directory is asked for only in that case, and needs the application object to exist.
    return directory.isEmpty() ? besideProgram(QCoreApplication::applicationDirPath())
                               : TableFolder(directory);
}

QString TableFolder::materialTablePath(Material material) const
{
    const QString name = MaterialTableName(material);
    // Joining an empty name would give the folder's own path instead of an empty one.
    return name.isEmpty() ? QString() : filePath(name);
}

QString TableFolder::checkedPath(const QString &fileName, MessageBoxes &boxes) const
{
    // A species number outside the catalogue gives an empty name, so the path is the folder
    // itself; that is not a regular file, and the user is told of it.
    const QString path = filePath(fileName);
    if (RegularFileExists(path))
        return path;
    boxes.plain(QStringLiteral("Не найден файл: ") + path);
    return QString();
}

QString TableFolder::categoryTablePath(int speciesNumber, MessageBoxes &boxes) const
{
    return checkedPath(CategoryTableName(speciesNumber), boxes);
}

QString TableFolder::volumeTablePath(int speciesNumber, MessageBoxes &boxes) const
{
    return checkedPath(VolumeTableName(speciesNumber), boxes);
}

bool RegularFileExists(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile();
}
