// Program entry: the command line, then the main window, the two board dialogs and the
// information dialog, all created once; the program ends when the main window is closed.

#include <QApplication>
#include <QTimer>

#include "aboutbox.h"
#include "boards/doski.h"
#include "boards/doski1.h"
#include "commandline.h"
#include "form1.h"
#include "messageboxes.h"
#include "translations.h"
#include "widgets/windowplace.h"

int main(int argc, char *argv[])
{
    CommandLine line;
    if (const std::optional<int> end = ReadCommandLine(argc, argv, line))
        return *end;
    // The check opens no window: it needs no display.
    if (line.check && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("derbal"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    InstallQtRussianTranslations();
    if (line.check)
        return RunInstallCheck(line);

    WidgetMessageBoxes boxes;
    SetMessages(&boxes);

    TForm1 form1(nullptr, line.tableDirectory);
    TDoski doski(&form1);
    TDoski1 doski1(&form1);
    TAboutBox aboutBox(&form1);
    form1.SetDialogs(&doski, &doski1, &aboutBox);

    form1.show();
    CenterOnScreen(&form1);
    // A lot that a crash or a power cut left behind is offered once the window is up.
    QTimer::singleShot(0, &form1, [&form1] { form1.OfferRecovery(); });
    const int code = app.exec();
    SetMessages(nullptr);
    return code;
}
