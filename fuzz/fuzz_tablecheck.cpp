// Fuzz target: the table checker on a table directory where one file holds any bytes. It never
// fails, and what it says stays readable: every finding short, whatever the file holds.

#include <cstdint>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tables/tablecheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const bool copied = [] {
        const QDir shipped(QStringLiteral(DERBAL_SHIPPED_TABLES));
        for (const QString &name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), dir.filePath(name));
        return true;
    }();
    (void)copied;
    if (size == 0)
        return 0;
    // The first byte picks the file: the species list, a roundwood, a whips volume or a
    // category table.
    const char *names[] = {"porods.tab", "vkrug.tab", "sv.tab", "sr.tab"};
    const QString name = QString::fromLatin1(names[data[0] % 4]);
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data + 1), static_cast<qint64>(size - 1));
    file.close();

    for (const TableFinding &finding : CheckTableDirectory(dir.path()))
        if (FindingText(finding).size() > 300)
            std::abort();
    const QString message = TableFaultsMessage(CheckMaterialTables(dir.path(), "vkrug.tab"));
    if (message.size() > 2000)
        std::abort();
    return 0;
}
