// Benchmark: the look-up in a large table (a row near the top, in the middle and at the end,
// against reading the whole table as every look-up once did), and the check of a material's
// tables when it is chosen, on the shipped tables.
// Run: build/bin/bench_tables

#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "median.h"
#include "tables/lookup.h"
#include "tables/tablecheck.h"
#include "tables/tablefile.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/tab");

    // A table of 51 lengths and 10,000 diameters, about 3.5 MB.
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.tab"));
    QFile file(big);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QByteArray header = "D";
    for (int c = 1; c <= 51; ++c)
        header += '\t' + QByteArray::number(c) + ".0";
    file.write(header + "\r\n");
    for (int d = 1; d <= 10000; ++d) {
        QByteArray line = QByteArray::number(d);
        for (int c = 1; c <= 51; ++c)
            line += '\t' + QByteArray::number(0.0001 * d * c, 'f', 4);
        file.write(line + "\r\n");
    }
    file.close();
    std::printf("table of %.1f MB, 10,000 rows\n", file.size() / 1e6);
    std::printf("%-34s %10s\n", "", "median, ms");
    std::printf("%-34s %10.3f\n", "read all lines (the old look-up)",
                MedianMs([&] { ReadTextFileLines(big, TextFileKind::Table); }, 21));
    for (const int row : {10, 5000, 10000})
        std::printf("%-34s %10.3f\n", qPrintable(QStringLiteral("look-up, row %1").arg(row)),
                    MedianMs([&] { FindUnitVolume(big, "25.0", QString::number(row)); }, 21));

    std::printf("%-34s %10.3f\n", "check roundwood tables",
                MedianMs([&] { CheckMaterialTables(shipped, "vkrug.tab"); }, 21));
    std::printf("%-34s %10.3f\n", "check whips tables (24 + species)",
                MedianMs([&] { CheckMaterialTables(shipped, QString()); }, 21));
    return 0;
}
