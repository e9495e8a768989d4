// Benchmark: saving and opening a lot of 1,000 and 10,000 rows in the real main window, and of
// 1,000 rows whose tally kept 100,000 logs; opening
// a lot of 100,000 and 1,000,000 rows as `derbal --report` does (read, every volume looked up
// anew), each in a process of its own, with the time and the peak memory it took beside the
// file's size; and the time from the export click to a painted progress dialog (against an
// office that keeps silent, so that the export lasts). On the shipped tables.
// Run: QT_QPA_PLATFORM=offscreen build/bin/bench_lots
// One lot file only: build/bin/bench_lots --open FILE (prints ms, the memory before and the
// peak, in KB).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/exportcontroller.h"
#include "app/lotdocument.h"
#include "app/mainwindow.h"
#include "biglot.h"
#include "common/errors.h"
#include "lotrules/materiallists.h"
#include "lotrules/tallyentry.h"
#include "median.h"
#include "muteoffice.h"
#include "recordingboxes.h"
#include "report/bufferedsheet.h"
#include "report/office.h"
#include "windowparts.h"

namespace {

class PaintWatch : public QObject {
  public:
    qint64 paintedAt = -1;
    QElapsedTimer clock;
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintedAt < 0 &&
            object->objectName() == QStringLiteral("ExportProgress"))
            paintedAt = clock.elapsed();
        return false;
    }
};

// A figure of the process's memory from /proc, in KB: "VmRSS" now, "VmHWM" at its peak.
long memoryKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field)) + 1)
                .trimmed()
                .split(' ')[0]
                .toLong();
    return -1;
}

// Opens the lot as the report command does and prints the time, the memory before and the peak.
int openOnly(int argc, char *argv[], const QString &path)
{
    QCoreApplication app(argc, argv);
    RecordingBoxes boxes;
    const TableFolder folder = TableFolder::besideProgram(QCoreApplication::applicationDirPath());
    MaterialLists lists(folder, boxes);
    const long before = memoryKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    LotParse parse = ReadLotFile(path);
    RunAction(boxes, [&] { lists.loadSpecies(); });
    if (!parse.ok() || !lists.openLot(parse.lot).listsLoaded || !boxes.boxes.isEmpty())
        return 1;
    std::printf("%lld %ld %ld\n", static_cast<long long>(clock.elapsed()), before,
                memoryKb("VmHWM:"));
    return 0;
}

// A lot of `rows` rows of the first four species, lengths, diameters and counts at random,
// saved as the window saves it.
void writeBigLot(const QString &path, int rows)
{
    QApplication::processEvents();
    RecordingBoxes boxes;
    WorkTable table(TableFolder::besideProgram(QCoreApplication::applicationDirPath()), boxes);
    table.loadSpecies();
    table.startMaterial(Material::Roundwood);
    PutRandomLot(table, rows);
    SaveLotFile(path, table.contents().lot());
}

// The lot on the table with `logs` logs of the tally spread over its rows at random, each row
// holding its own logs' pieces and no more.
Lot withLogs(Lot lot, int logs)
{
    QRandomGenerator random(logs);
    for (ItemRow &row : lot.rows)
        row.count = 0;
    for (int n = 0; n < logs; ++n) {
        ItemRow &row = lot.rows[random.bounded(lot.rows.size())];
        TallyLog log;
        log.species = row.species;
        log.length = row.length;
        log.diameter = row.diameter;
        log.category = row.category;
        // A measured diameter of the row's class.
        const int diameterClass = row.diameter.text().trimmed().toInt();
        for (int tries = 0; tries < 1000; ++tries) {
            log.hundredths = diameterClass * 100 - 100 + random.bounded(200);
            if (RoundwoodDiameterClass(log.hundredths) == diameterClass)
                break;
        }
        log.pieces = 1;
        log.time = 1797405302 + n * 7;
        row.count += log.pieces;
        lot.logs.append(log);
    }
    lot.rows.removeIf([](const ItemRow &row) { return row.count == 0; });
    return lot;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0)
        return openOnly(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
        QApplication app(argc, argv);
        writeBigLot(QString::fromLocal8Bit(argv[3]), std::atoi(argv[2]));
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window is timed here, not the office: none is made ready in the background.
    qputenv("DERBAL_OFFICE_WARMUP", "0");
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("%8s %10s %10s\n", "rows", "save, ms", "open, ms");
    for (const int rows : {1000, 10000}) {
        MainWindow form;
        Parts(form).roundwoodAction->trigger();
        RepeatFirstRow(form.table(), rows);
        const QString path = dir.filePath(QStringLiteral("lot.tsv"));
        const double save = MedianMs([&] { form.document().save(path); }, 9);
        MainWindow other;
        const double open = MedianMs([&] { other.document().open(path); }, 9);
        std::printf("%8d %10.1f %10.1f\n", rows, save, open);
    }
    {
        MainWindow form;
        Parts(form).roundwoodAction->trigger();
        RepeatFirstRow(form.table(), 1000);
        // Rows of other diameters, so that the logs fall in many rows.
        Lot lot = form.table().contents().lot();
        for (qsizetype r = 0; r < lot.rows.size(); ++r)
            lot.rows[r].diameter = RowText(form.table().lists().diameters().at(
                static_cast<int>(r % form.table().lists().diameters().count())));
        form.table().setLot(withLogs(lot, 100000));
        const QString path = dir.filePath(QStringLiteral("logs.tsv"));
        const double save = MedianMs([&] { form.document().save(path); }, 5);
        MainWindow other;
        const double open = MedianMs([&] { other.document().open(path); }, 5);
        std::printf("%8lld %10.1f %10.1f   (100,000 logs of the tally, %.1f MB)\n",
                    static_cast<long long>(other.table().contents().rowCount()), save, open,
                    QFileInfo(path).size() / 1e6);
        if (other.table().contents().logs().size() != 100000)
            return 1;
    }

    std::printf("\nopening as the report command does, each in a process of its own:\n");
    std::printf("%8s %10s %12s %12s %14s %10s\n", "rows", "file, MB", "open, ms", "least, ms",
                "peak rise, MB", "× file");
    for (const int rows : {100000, 1000000}) {
        const QString path = dir.filePath(QStringLiteral("big.tsv"));
        writeBigLot(path, rows);
        // Five processes: the machine's load varies, so the least time is told beside the median.
        QList<double> times;
        double riseMb = 0;
        for (int run = 0; run < 5; ++run) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), path});
            child.waitForFinished(-1);
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            if (child.exitCode() != 0 || figures.size() != 3)
                break;
            times.append(figures[0].toDouble());
            riseMb = std::max(riseMb, (figures[2].toLong() - figures[1].toLong()) / 1024.0);
        }
        if (times.size() < 5) {
            std::printf("%8d the lot did not open\n", rows);
            continue;
        }
        std::sort(times.begin(), times.end());
        const double fileMb = QFileInfo(path).size() / 1e6;
        std::printf("%8d %10.1f %12.0f %12.0f %14.1f %10.2f\n", rows, fileMb, times[2], times[0],
                    riseMb, riseMb / fileMb);
    }

    MuteOffice mute;
    MainWindow form;
    OfficeOptions hanging;
    hanging.pipeName = mute.pipeName();
    form.exporter().application = [hanging] { return BufferedApplication(StartOffice(hanging)); };
    form.exporter().boundMs = 3000;
    form.show();
    Parts(form).roundwoodAction->trigger();
    PaintWatch watch;
    app.installEventFilter(&watch);
    watch.clock.start();
    Parts(form).exportButton->click();
    while (watch.paintedAt < 0 && watch.clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    std::printf("export click to a painted progress dialog: %lld ms\n",
                static_cast<long long>(watch.paintedAt));
    while (form.exporter().running())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return 0;
}
