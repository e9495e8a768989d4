// Benchmark: a harvester's production file of 100,000 logs, made by repeating the stems of the
// three sample files, imported into a roundwood lot and written as a lot file, as "derbal --import"
// does it; prints the file's size, the time of each stage and the largest memory held.
// Usage: bench_import [LOGS]

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "common/messages.h"
#include "imports/importfile.h"
#include "imports/importplan.h"
#include "lotrules/lotlogs.h"
#include "lotrules/lotrecount.h"
#include "lotrules/materiallists.h"

namespace {

// On Linux ru_maxrss is in kilobytes, hence the division. It is a high-water mark that never
// falls, so a later call also covers whatever the process held earlier.
long PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 100000;
    // The newest sample's head and end; the species groups of all three; their stems in turn.
    QList<QByteArray> samples;
    const QDir folder(QStringLiteral(DERBAL_SAMPLE_FOLDER));
    // Reversed name order puts the last name first, and that sample gives the head and end of the
    // big file.
    for (const QString &name :
         folder.entryList({QStringLiteral("*.hpr")}, QDir::Files, QDir::Name | QDir::Reversed)) {
        QFile sample(folder.filePath(name));
        if (!sample.open(QIODevice::ReadOnly))
            return 1;
        samples.append(sample.readAll());
    }
    if (samples.size() != 3)
        return 1;
    // Cuts from the first opening tag to the end of the last closing tag, both tags included, so a
    // run of neighbouring elements comes out as one piece. Both tags must occur in the text.
    const auto between = [](const QByteArray &text, const char *first, const char *last) {
        const qsizetype from = text.indexOf(first), to = text.lastIndexOf(last) + qstrlen(last);
        return text.mid(from, to - from);
    };
    const QByteArray &newest = samples.first();
    QByteArray head = newest.left(newest.indexOf("<Stem>"));
    // Starts at 1 because the first sample's groups are already in the head. The head stops just
    // before the first stem, so the added groups land ahead of all stems.
    for (qsizetype i = 1; i < samples.size(); ++i)
        head += between(samples.at(i), "<SpeciesGroupDefinition>", "</SpeciesGroupDefinition>");
    QList<QByteArray> stems;
    // Each entry is the whole run of stems of one sample, not a single stem.
    for (const QByteArray &sample : samples)
        stems.append(between(sample, "<Stem>", "</Stem>"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.hpr"));
    {
        // The inner scope closes the file, which flushes it before its size is taken and it is
        // read back.
        QFile big(path);
        big.open(QIODevice::WriteOnly);
        big.write(head);
        // Whole runs are written, so the total may pass the wanted number: with runs of 40, 50 and
        // 60 logs and 100 wanted, three runs give 150. Only counted logs end the loop, so the
        // samples must hold some.
        for (qsizetype logs = 0, i = 0; logs < wanted; ++i) {
            const QByteArray &some = stems.at(i % stems.size());
            big.write(some);
            logs += some.count("<Log>");
        }
        // 7 is the length of the closing tag; the rest closes the elements the head left open.
        big.write(newest.mid(newest.lastIndexOf("</Stem>") + 7));
    }
    const qint64 size = QFileInfo(path).size();

    SilentBoxes boxes;
    MaterialLists lists(TableFolder(QStringLiteral(DERBAL_SHIPPED_TABLES)), boxes);
    lists.loadSpecies();
    lists.setMaterial(Material::Roundwood);
    lists.loadMaterial(Material::Roundwood);
    // Taken after the big file is built and the lists are loaded, so their memory counts as before
    // the import.
    const long before = PeakMegabytes();

    QElapsedTimer clock;
    clock.start();
    const MeasuredLogs read = ReadMeasuredLogs(path);
    // restart() returns the elapsed time and begins anew, so the stages adjoin without gaps and
    // their sum is the whole import. Collecting the tables therefore counts as placing.
    const qint64 reading = clock.restart();
    const ImportTables tables = ImportTablesOf(lists);
    const ImportPlan plan = PlanImport(read.logs, tables, {}, {0, 0});
    const qint64 placing = clock.restart();
    Lot lot;
    AddLogsToLot(lot, plan.logs);
    RecountLot(lot, lists.folder(), tables.species);
    const qint64 recounting = clock.restart();
    SaveLotFile(dir.filePath(QStringLiteral("big.tsv")), lot);
    const qint64 writing = clock.restart();

    std::printf("production file %.1f MB, %lld logs read (%lld placed, %lld left out), %lld rows\n",
                size / 1e6, static_cast<long long>(read.logs.size()),
                static_cast<long long>(plan.logs.size()),
                static_cast<long long>(plan.leftOut.size()),
                static_cast<long long>(lot.rows.size()));
    std::printf("read %lld ms, placed %lld ms, rows and volumes %lld ms, lot written %lld ms: "
                "%.2f s in all\n",
                reading, placing, recounting, writing,
                (reading + placing + recounting + writing) / 1000.0);
    std::printf("memory: %ld MB at the peak (%ld MB before the import)\n", PeakMegabytes(), before);
    return 0;
}
