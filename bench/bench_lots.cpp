// Benchmark: saving and opening a lot of 1,000 and 10,000 rows in the real main window, and the
// time from the export click to a painted progress dialog (against an office that keeps silent,
// so that the export lasts). On the shipped tables.
// Run: QT_QPA_PLATFORM=offscreen build/bin/bench_lots

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/exportcontroller.h"
#include "app/lotdocument.h"
#include "app/mainwindow.h"
#include "biglot.h"
#include "median.h"
#include "muteoffice.h"
#include "report/bufferedsheet.h"
#include "report/office.h"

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

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("%8s %10s %10s\n", "rows", "save, ms", "open, ms");
    for (const int rows : {1000, 10000}) {
        MainWindow form;
        form.roundwoodAction->trigger();
        RepeatFirstRow(form.table(), rows);
        const QString path = dir.filePath(QStringLiteral("lot.tsv"));
        const double save = MedianMs([&] { form.document().save(path); }, 9);
        MainWindow other;
        const double open = MedianMs([&] { other.document().open(path); }, 9);
        std::printf("%8d %10.1f %10.1f\n", rows, save, open);
    }

    MuteOffice mute;
    MainWindow form;
    OfficeOptions hanging;
    hanging.pipeName = mute.pipeName();
    form.exporter().application = [hanging] { return BufferedApplication(StartOffice(hanging)); };
    form.exporter().boundMs = 3000;
    form.show();
    form.roundwoodAction->trigger();
    PaintWatch watch;
    app.installEventFilter(&watch);
    watch.clock.start();
    form.exportButton->click();
    while (watch.paintedAt < 0 && watch.clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    std::printf("export click to a painted progress dialog: %lld ms\n",
                static_cast<long long>(watch.paintedAt));
    while (form.exporter().running())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return 0;
}
