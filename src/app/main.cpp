// Program entry: the command line, the number format, then the main window, the two board
// dialogs and the information dialog, all created once; the program ends when the main window is
// closed.

#include <QApplication>
#include <QTimer>

#include "aboutdialog.h"
#include "boards/boarddialog.h"
#include "commandline.h"
#include "common/version.h"
#include "endsignals.h"
#include "lotdocument.h"
#include "lots/autosave.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "translations.h"
#include "widgets/userboxes.h"
#include "widgets/windowplace.h"

int main(int argc, char *argv[])
{
    CommandLine line;
    if (const std::optional<int> end = ReadCommandLine(argc, argv, line))
        return *end;
    UsePointForNumbers();
    // The check and a report written into a file open no window: they need no display.
    if (line.check || !line.reportLot.isEmpty() || !line.importFile.isEmpty()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("derbal"));
        QCoreApplication::setApplicationVersion(QStringLiteral(DERBAL_VERSION));
        // The toolkit's texts in its messages (a file's error) are Russian here as well.
        InstallQtRussianTranslations();
        if (!line.importFile.isEmpty())
            return RunImportCommand(line);
        return line.check ? RunInstallCheck(line) : RunReportCommand(line);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("derbal"));
    QApplication::setApplicationVersion(QStringLiteral(DERBAL_VERSION));
    // The desktop entry the window belongs to (the window's class "derbal" names it too), so
    // that a dock groups the window with the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.derbal.Derbal"));
    InstallQtRussianTranslations();

    WidgetMessageBoxes boxes;
    SetMessages(&boxes);

    MainWindow window(nullptr, line.tableDirectory);
    BoardDialog unedged(UnedgedBoardForm(), &window);
    BoardDialog edged(EdgedBoardForm(), &window);
    AboutDialog about(&window);
    window.setDialogs(&unedged, &edged, &about);

    window.show();
    CenterOnScreen(&window);
    // Asked to end by the system: a lot with changes stays in the recovery file, written to the
    // last change.
    EndOnTerminationSignals(&window, [&window] {
        window.document().endBySystem();
        QCoreApplication::exit(0);
    });
    // A lot that a crash or a power cut left behind is offered once the window is up; a lot
    // file named on the command line (by the file manager) is opened after that.
    QTimer::singleShot(0, &window, [&window, file = line.lotFile] {
        window.document().offerRecovery();
        if (!file.isEmpty())
            window.document().open(file);
    });
    const int code = app.exec();
    SetMessages(nullptr);
    return code;
}
