// The report of a big lot written by `derbal --report` into a PDF, as a script would run it: with
// a headless office already running, and from cold (the command starts the office and ends it).
// Prints seconds per run, the median of three.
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
#include "report/office.h"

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
        lot.rows.append({species[r % species.size()], QStringLiteral("%1.0").arg(3 + r % 6),
                         QString::number(8 + 2 * (r % 20)), FormatInteger(1 + r % 40, 6), QString(),
                         QString()});
        lot.categories.append(0);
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
    const auto report = [&] {
        QProcess derbal;
        derbal.start(program,
                     {QStringLiteral("--report"), lot, QStringLiteral("--output"), output});
        if (!derbal.waitForFinished(600000) || derbal.exitCode() != 0) {
            std::fprintf(stderr, "derbal --report failed: %s\n",
                         derbal.readAllStandardError().constData());
            std::exit(1);
        }
    };

    const OfficeOptions office = DefaultOfficeOptions();
    std::printf("derbal --report, %d rows into a PDF (seconds, median of 3)\n", rows);
    const double cold = MedianMs(report, 3) / 1000;
    std::printf("  from cold (the command starts and ends the office): %.2f\n", cold);
    // A running office: the command finds it and leaves it running.
    StartOffice(office);
    report(); // the office's first document loads its filters
    const double warm = MedianMs(report, 3) / 1000;
    std::printf("  office already running:                            %.2f\n", warm);
    TerminateHeadlessOffice(office);
    std::printf("  PDF: %lld bytes\n", static_cast<long long>(QFileInfo(output).size()));
    return 0;
}
