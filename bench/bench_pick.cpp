// Benchmark: the time of one pick (look-up, totals, grid update) in the real main window with
// 10, 1,000 and 10,000 rows, in roundwood and in whips mode, on the shipped tables: picks one
// after another, and picks a user's pause apart, while the recovery file is written between them.
// Run: QT_QPA_PLATFORM=offscreen build/bin/bench_pick

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "app/form1.h"
#include "app/picklist.h"
#include "app/stringgrid.h"
#include "common/messages.h"

namespace {

// Fills the grid with `rows` copies of row 1 (in a few species), as a lot entered by hand.
void growTable(TForm1 &form, int rows)
{
    StringGrid *grid = form.SGrid;
    grid->setRowCount(rows + 1);
    for (int r = 2; r <= rows; ++r) {
        for (int c = 0; c < 6; ++c)
            grid->setCell(c, r, grid->cell(c, 1));
        grid->setCell(0, r, form.LBPorods.at(r % 4));
    }
    form.RecalcTotals();
}

// With a pause, the event loop runs between picks and the recovery file is written.
double medianPickMs(TForm1 &form, int rows, int pauseMs)
{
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
        form.SGrid->setRow(1 + (i * 7919) % rows);
        form.SGrid->setCol(3);
        form.WorkLB->setCurrentRow(i % 20);
        timer.start();
        form.WorkLBDblClick();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data; // the recovery file goes here
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    std::printf("%-10s %8s %16s %22s\n", "material", "rows", "median pick, ms",
                "a pause apart, ms");
    for (const bool whips : {false, true}) {
        for (const int rows : {10, 1000, 10000}) {
            TForm1 form;
            form.show();
            (whips ? form.N16 : form.N2)->trigger();
            growTable(form, rows);
            const double quick = medianPickMs(form, rows, 0);
            const double paused = medianPickMs(form, rows, 300);
            std::printf("%-10s %8d %16.3f %22.3f\n", whips ? "whips" : "roundwood", rows, quick,
                        paused);
        }
    }
    return 0;
}
