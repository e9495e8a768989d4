// The report of a big lot written by `derbal --report` into a PDF, as a script would run it
// without a display: each command starts an office of its own and ends it. Prints seconds per
// run (the median of three), and for three commands started together.
// Usage: build/bin/bench_report [ROWS]   (default 10,000)

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "lots/lotfile.h"
#include "median.h"

namespace {

// A roundwood lot of the shipped tables' species, lengths and diameters; every tenth row a
// length the table has no volume for, as lots have.
Lot bigLot(int rows)
{
    const QStringList species{"Сосна", "Ель", "Берёза", "Осина", "Лиственница"};
    Lot lot;
    lot.material = Material::Roundwood;
    lot.details.value(DetailField::Organization) = QStringLiteral("ООО «Северный лес»");
    lot.details.value(DetailField::MeasuredOn) = QStringLiteral("2026-12-15");
    for (int r = 0; r < rows; ++r) {
        lot.rows.append(
            ItemRowOf({species[r % species.size()], QStringLiteral("%1.0").arg(3 + r % 6),
                       QString::number(8 + 2 * (r % 20)), FormatInteger(1 + r % 40, 6), QString(),
                       QString()}));
    }
    return lot;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    // The command's office: headless, with its profile here, as on a machine without a display.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    const QString lot = dir.filePath(QStringLiteral("партия.tsv"));
    SaveLotFile(lot, bigLot(rows));
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/derbal");
    const QString output = dir.filePath(QStringLiteral("отчёт.pdf"));
    const auto start = [&](QProcess &derbal, const QString &to) {
        derbal.start(program, {QStringLiteral("--report"), lot, QStringLiteral("--output"), to});
    };
    const auto finish = [](QProcess &derbal) {
        if (!derbal.waitForFinished(600000) || derbal.exitCode() != 0) {
            std::fprintf(stderr, "derbal --report failed: %s\n",
                         derbal.readAllStandardError().constData());
            std::exit(1);
        }
    };
    const auto report = [&] {
        QProcess derbal;
        start(derbal, output);
        finish(derbal);
    };
    const auto together = [&] {
        QProcess derbal[3];
        for (int i = 0; i < 3; ++i)
            start(derbal[i], dir.filePath(QStringLiteral("отчёт%1.pdf").arg(i)));
        for (QProcess &one : derbal)
            finish(one);
    };

    std::printf("derbal --report, %d rows into a PDF (seconds, median of 3)\n", rows);
    const double one = MedianMs(report, 3) / 1000;
    std::printf("  one command (it starts and ends its office): %.2f\n", one);
    const double three = MedianMs(together, 3) / 1000;
    std::printf("  three commands at once, until the last ends: %.2f\n", three);
    std::printf("  PDF: %lld bytes\n", static_cast<long long>(QFileInfo(output).size()));
    return 0;
}
