// Benchmark: the time of one pick (look-up, totals, grid update) in the real main window with
// 10, 1,000, 10,000 and 100,000 rows, in roundwood and in whips mode, on the shipped tables:
// picks one after another, and picks a user's pause apart, while the recovery file is written
// between them; and the undo of a pick.
// Run: QT_QPA_PLATFORM=offscreen build/bin/bench_pick

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "app/mainwindow.h"
#include "app/picklist.h"
#include "app/stringgrid.h"
#include "biglot.h"
#include "windowparts.h"

namespace {

// With a pause, the event loop runs between picks and the recovery file is written.
double medianPickMs(MainWindow &window, int rows, int pauseMs)
{
    const WindowParts parts(window);
    std::vector<double> times;
    QElapsedTimer timer;
    const int picks = pauseMs > 0 ? 15 : 41;
    for (int i = 0; i < picks; ++i) {
        if (pauseMs > 0) {
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < pauseMs)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        parts.itemGrid->setRow(1 + (i * 7919) % rows);
        parts.itemGrid->setCol(3);
        parts.pickList->setCurrentRow(i % 20);
        timer.start();
        window.pick();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A pick, then its undo through the window's command: the time of the undo.
double medianUndoMs(MainWindow &window, int rows)
{
    const WindowParts parts(window);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < 41; ++i) {
        parts.itemGrid->setRow(1 + (i * 7919) % rows);
        parts.itemGrid->setCol(3);
        parts.pickList->setCurrentRow(1 + i % 20);
        window.pick();
        timer.start();
        parts.undoAction->trigger();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window is timed here, not the office: none is made ready in the background.
    qputenv("DERBAL_OFFICE_WARMUP", "0");
    QTemporaryDir data; // the recovery file goes here
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    std::printf("%-10s %8s %16s %22s %16s\n", "material", "rows", "median pick, ms",
                "a pause apart, ms", "undo a pick, ms");
    for (const bool whips : {false, true}) {
        for (const int rows : {10, 1000, 10000, 100000}) {
            MainWindow window;
            window.show();
            (whips ? Parts(window).whipsAction : Parts(window).roundwoodAction)->trigger();
            RepeatFirstRow(window.table(), rows);
            const double quick = medianPickMs(window, rows, 0);
            const double paused = medianPickMs(window, rows, 300);
            const double undo = medianUndoMs(window, rows);
            std::printf("%-10s %8d %16.3f %22.3f %16.3f\n", whips ? "whips" : "roundwood", rows,
                        quick, paused, undo);
        }
    }
    return 0;
}
