// Benchmark: the first report of the day. Each run is a fresh session of its own — a new office
// profile, a pipe of its own, no office running, no display (the office headless) — in which
// the program is open 20 s with a lot of 300 rows, and then "Сохранить отчёт…" writes the
// report as PDF; a second report follows at once (warm). Once as the program does it (the
// office made ready while the lot is on the table), once with DERBAL_OFFICE_WARMUP=0 (the
// office started by the click). Prints the seconds from the click to the file, and the ratio
// of the first to the warm one. With --visible the office has a display (a virtual one, Xvfb)
// and a home of the session's own, as on a desktop, and the click is "Экспорт в Excel": the
// report is shown in Calc. On the shipped tables and template.
// Run: build/bin/bench_firstreport [--visible]

#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include "app/exportcontroller.h"
#include "app/mainwindow.h"
#include "biglot.h"
#include "report/office.h"
#include "windowparts.h"
#include "worktable/worktable.h"

namespace {

// Seconds from the click on "Сохранить отчёт…" to the report written, or from the click on
// "Экспорт в Excel" to the report shown (an empty path); -1 when the file was not written.
double reportSeconds(MainWindow &form, const QString &path)
{
    form.askReportPath = [path] { return path; };
    QElapsedTimer clock;
    clock.start();
    if (path.isEmpty())
        Parts(form).exportButton->click();
    else
        WindowPart<QAction>(form, "SaveReportItem")->trigger();
    while (form.exporter().running())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const double seconds = clock.nsecsElapsed() / 1e9;
    return path.isEmpty() || QFileInfo(path).size() > 0 ? seconds : -1;
}

// One session: prints "first warm" in seconds.
int session(int argc, char *argv[], const QString &folder, bool visible)
{
    QApplication app(argc, argv);
    MainWindow form;
    form.show();
    Parts(form).roundwoodAction->trigger();
    PutRandomLot(form.table(), 300);
    QElapsedTimer open;
    open.start();
    while (open.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double first = reportSeconds(form, visible ? QString() : folder + "/first.pdf");
    const double warm = reportSeconds(form, visible ? QString() : folder + "/warm.pdf");
    std::printf("%.3f %.3f\n", first, warm);
    return first > 0 && warm > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--session") == 0)
        return session(argc, argv, QString::fromLocal8Bit(argv[2]), argv[3][0] == 'v');

    QCoreApplication app(argc, argv);
    const bool visible = app.arguments().contains(QStringLiteral("--visible"));
    QProcess xvfb;
    const QString display = QStringLiteral(":%1").arg(90 + QCoreApplication::applicationPid() % 9);
    if (visible) {
        xvfb.start(QStringLiteral("Xvfb"),
                   {display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!xvfb.waitForStarted()) {
            std::printf("no Xvfb\n");
            return 1;
        }
        QThread::sleep(1);
    }
    std::printf("%-34s %10s %10s %8s\n",
                visible ? "300 rows, open 20 s, then Calc" : "300 rows, open 20 s, then PDF",
                "first, s", "warm, s", "ratio");
    for (const bool warmUp : {true, false}) {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (visible) {
            env.insert(QStringLiteral("DISPLAY"), display);
            env.insert(QStringLiteral("HOME"), home.path());
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_SESSION_ID"),
                   QStringLiteral("bench%1%2").arg(QCoreApplication::applicationPid()).arg(warmUp));
        for (const char *folder : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            env.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("DERBAL_OFFICE_WARMUP"), warmUp ? "1" : "0");
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--session", home.path(), visible ? "visible" : "file"});
        child.waitForFinished(-1);
        // A report shown keeps its office: it is ended here, found by its pipe.
        if (visible)
            QProcess::execute(QStringLiteral("pkill"),
                              {"-f", QStringLiteral("name=derbal-%1-%2")
                                         .arg(::getuid())
                                         .arg(env.value(QStringLiteral("XDG_SESSION_ID")))});
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        const char *label = warmUp ? "office made ready meanwhile" : "office started by the click";
        if (child.exitCode() != 0 || figures.size() != 2) {
            std::printf("%-34s the report was not written\n", label);
            continue;
        }
        const double first = figures[0].toDouble(), warm = figures[1].toDouble();
        std::printf("%-34s %10.3f %10.3f %8.2f\n", label, first, warm, first / warm);
        std::fflush(stdout);
    }
    if (visible) {
        xvfb.terminate();
        xvfb.waitForFinished();
    }
    return 0;
}
