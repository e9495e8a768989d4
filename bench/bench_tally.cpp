// Benchmark: the time of one tally entry (a log counted into its row: look-up, totals, grid
// update) in the real main window with 10, 1,000, 10,000 and 100,000 rows, roundwood and whips,
// on the shipped tables; and the first entry after another change of the lot, which finds the
// rows anew; and an entry when the lot keeps 100,000 logs, with the journal of them open. Also the
// keys a log costs.
// Run: QT_QPA_PLATFORM=offscreen build/bin/bench_tally

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "app/mainwindow.h"
#include "app/tallycontrols.h"
#include "biglot.h"
#include "median.h"
#include "windowparts.h"

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window is timed here, not the office: none is made ready in the background.
    qputenv("DERBAL_OFFICE_WARMUP", "0");
    QTemporaryDir data; // the recovery file goes here
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    std::printf("%-10s %8s %18s %30s\n", "material", "rows", "median entry, ms",
                "first entry after an edit, ms");
    const QStringList measured{"18", "19,5", "22.4", "24", "25", "27.9", "30*3", "33", "-24"};
    for (const bool whips : {false, true}) {
        for (const int rows : {10, 1000, 10000, 100000}) {
            MainWindow window;
            window.show();
            (whips ? Parts(window).whipsAction : Parts(window).roundwoodAction)->trigger();
            RepeatFirstRow(window.table(), rows);
            int i = 0;
            const double entry = MedianMs(
                [&] {
                    window.tally().enterTally(i % 2, i % 3, measured[i % measured.size()]);
                    ++i;
                },
                61);
            const double afterEdit = MedianMs(
                [&] {
                    // Another count in the first row: a change that is not the tally's own.
                    window.table().setCellText(
                        3, 1, i++ % 2 ? QStringLiteral("     2") : QStringLiteral("     3"));
                    window.tally().enterTally(0, 0, QStringLiteral("24"));
                },
                5);
            std::printf("%-10s %8d %18.3f %30.3f\n", whips ? "whips" : "roundwood", rows, entry,
                        afterEdit);
        }
    }
    // The lot keeps every log the tally counted: an entry when it keeps 100,000 of them and the
    // journal shows them, newest first.
    std::printf("\n%-10s %8s %18s %22s\n", "material", "logs", "median entry, ms",
                "entering them, s");
    for (const bool whips : {false, true}) {
        MainWindow window;
        window.show();
        (whips ? Parts(window).whipsAction : Parts(window).roundwoodAction)->trigger();
        window.tally().showJournal();
        QElapsedTimer timer;
        timer.start();
        int i = 0;
        while (window.table().contents().logs().size() < 100000) {
            window.table().tally(i % 2, i % 3, measured[i % (measured.size() - 1)]);
            ++i;
        }
        const double filling = timer.elapsed() / 1000.0;
        const double entry = MedianMs(
            [&] {
                window.tally().enterTally(i % 2, i % 3, measured[i % measured.size()]);
                ++i;
            },
            61);
        std::printf("%-10s %8lld %18.3f %22.1f\n", whips ? "whips" : "roundwood",
                    static_cast<long long>(window.table().contents().logs().size()), entry,
                    filling);
    }
    // A log is its diameter's digits and Enter; the species and length stay set.
    std::printf("keys per log: 2-digit diameter 3, 3-digit diameter 4 (\"24\" Enter, \"104\" "
                "Enter); five logs of one class \"24*5\" Enter: 5 keys\n");

    // A mixed truck: 300 logs of two species and two lengths measured to 0.1 cm, the species
    // or the length changed twenty times, typed into the real window. Through the panel's lists
    // a change costs 3 keys (Alt+П or Alt+Д, a letter or a digit, Alt+А back to the input);
    // typed into the input, a species costs its first letter before the next diameter and a
    // length "6/" before it.
    {
        MainWindow window;
        window.show();
        Parts(window).roundwoodAction->trigger();
        QRandomGenerator random(2026);
        const QStringList lengths = window.table().tallyLengths(0);
        const int shortLength = static_cast<int>(lengths.indexOf(QStringLiteral("4.0")));
        const int longLength = static_cast<int>(lengths.indexOf(QStringLiteral("6.0")));
        int species = 0, length = shortLength;
        int panelSpecies = species, panelLength = length; // what the panel shows
        long long typedKeys = 0, listKeys = 0;
        bool changeSpecies = true;
        for (int n = 0; n < 300; ++n) {
            if (n > 0 && n % 15 == 0) { // twenty changes, species and length in turn
                if (changeSpecies) {
                    species = 1 - species; // its letter goes before the next diameter
                } else {
                    length = length == shortLength ? longLength : shortLength; // "6/" goes
                    // before the next diameter
                }
                listKeys += 3;
                changeSpecies = !changeSpecies;
            }
            const int tenths = 140 + random.bounded(260); // 14.0 … 39.9 cm
            const QString diameter =
                tenths % 10 == 0 ? QString::number(tenths / 10)
                                 : QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
            QString text = diameter;
            if (length != panelLength)
                text.prepend(lengths.at(length).left(1) + u'/');
            if (species != panelSpecies)
                text.prepend(window.table().lists().species().at(species).left(1).toLower());
            window.tally().enterTally(panelSpecies, panelLength, text);
            panelSpecies = species;
            panelLength = length;
            typedKeys += text.size() + 1;
            listKeys += diameter.size() + 1;
        }
        if (window.table().contents().logs().size() != 300)
            std::printf("the truck was not counted whole: %lld logs\n",
                        static_cast<long long>(window.table().contents().logs().size()));
        std::printf("mixed truck (300 logs to 0.1 cm, 2 species, 2 lengths, 20 changes): "
                    "%.2f keys a log through the lists, %.2f typed into the input\n",
                    listKeys / 300.0, typedKeys / 300.0);
    }
    return 0;
}
