#pragma once
// The parts of the main window that tests and benchmarks work, found as a user, a screen reader
// and a test know them: by their object names. The window keeps its parts to itself.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>

#include "app/distributiondialog.h"
#include "app/journaldialog.h"
#include "app/lotdetailsdialog.h"
#include "app/mainwindow.h"
#include "app/picklist.h"
#include "app/stringgrid.h"
#include "app/tallypanel.h"
#include "widgets/messagelabel.h"

/// Whether the object lies in the window itself, its menus included, and not in a dialog the
/// window holds (those have parts of the same names).
inline bool InWindow(const MainWindow &window, const QObject *object)
{
    for (const QObject *up = object->parent(); up; up = up->parent()) {
        const auto *widget = qobject_cast<const QWidget *>(up);
        if (widget && widget->isWindow() && !qobject_cast<const QMenu *>(widget))
            return widget == &window;
    }
    return false;
}

/// The one part of the window of that type and name; the program ends when there is none or
/// more than one, since a test of the wrong part proves nothing.
template <class T> T *WindowPart(const MainWindow &window, const char *name)
{
    QList<T *> found = window.findChildren<T *>(QString::fromLatin1(name));
    found.removeIf([&](T *part) { return !InWindow(window, part); });
    if (found.size() != 1)
        qFatal("The window has %d parts named %s", int(found.size()), name);
    return found.front();
}

struct WindowParts {
    explicit WindowParts(const MainWindow &w)
        : mainMenu(WindowPart<QMenuBar>(w, "MainMenu1")),
          fileMenu(WindowPart<QMenu>(w, "FileMenu")),
          saveLotAction(WindowPart<QAction>(w, "SaveLotItem")),
          recentLotsMenu(WindowPart<QMenu>(w, "RecentLotsMenu")),
          lotDetailsAction(WindowPart<QAction>(w, "LotDetailsItem")),
          undoAction(WindowPart<QAction>(w, "UndoItem")),
          redoAction(WindowPart<QAction>(w, "RedoItem")),
          aboutAction(WindowPart<QAction>(w, "N11")), materialMenu(WindowPart<QMenu>(w, "N1")),
          whipsAction(WindowPart<QAction>(w, "N16")), roundwoodAction(WindowPart<QAction>(w, "N2")),
          polesAction(WindowPart<QAction>(w, "N5")),
          unedgedBoardsAction(WindowPart<QAction>(w, "N6")),
          edgedBoardsAction(WindowPart<QAction>(w, "N7")), tableMenu(WindowPart<QMenu>(w, "N13")),
          insertRowAction(WindowPart<QAction>(w, "N14")),
          deleteRowAction(WindowPart<QAction>(w, "N15")),
          tallyAction(WindowPart<QAction>(w, "TallyItem")),
          journalAction(WindowPart<QAction>(w, "JournalItem")),
          distributionAction(WindowPart<QAction>(w, "DistributionItem")),
          exitAction(WindowPart<QAction>(w, "N12")),
          deleteRowButton(WindowPart<QToolButton>(w, "SpeedButton2")),
          insertRowButton(WindowPart<QToolButton>(w, "SpeedButton1")),
          exportButton(WindowPart<QToolButton>(w, "btnExport1")),
          materialLabel(WindowPart<QLabel>(w, "Label1")),
          itemGrid(WindowPart<StringGrid>(w, "SGrid")), pickList(WindowPart<PickList>(w, "WorkLB")),
          totalsGrid(WindowPart<StringGrid>(w, "SGridItogs")),
          grandTotalLabel(WindowPart<QLabel>(w, "ST1")),
          lotPiecesLabel(WindowPart<QLabel>(w, "LotPiecesLabel")),
          tallyPanel(WindowPart<TallyPanel>(w, "TallyPanel")),
          statusLine(WindowPart<QStatusBar>(w, "StatusLine")),
          statusMessage(WindowPart<MessageLabel>(w, "StatusMessage")),
          withoutVolumeLabel(WindowPart<QLabel>(w, "WithoutVolumeLabel")),
          unprotectedLabel(WindowPart<QLabel>(w, "UnprotectedLabel")),
          detailsDialog(WindowPart<LotDetailsDialog>(w, "LotDetailsDialog")),
          journalDialog(WindowPart<JournalDialog>(w, "JournalDialog")),
          distributionDialog(WindowPart<DistributionDialog>(w, "DistributionDialog"))
    {
    }
    QMenuBar *mainMenu;
    QMenu *fileMenu;
    QAction *saveLotAction;
    QMenu *recentLotsMenu;
    QAction *lotDetailsAction;
    QAction *undoAction, *redoAction;
    QAction *aboutAction;
    QMenu *materialMenu;
    QAction *whipsAction, *roundwoodAction, *polesAction;
    QAction *unedgedBoardsAction, *edgedBoardsAction;
    QMenu *tableMenu;
    QAction *insertRowAction, *deleteRowAction, *tallyAction, *journalAction, *distributionAction,
        *exitAction;
    QToolButton *deleteRowButton, *insertRowButton, *exportButton;
    QLabel *materialLabel;
    StringGrid *itemGrid;
    PickList *pickList;
    StringGrid *totalsGrid;
    QLabel *grandTotalLabel, *lotPiecesLabel;
    TallyPanel *tallyPanel;
    QStatusBar *statusLine;
    MessageLabel *statusMessage;
    QLabel *withoutVolumeLabel, *unprotectedLabel;
    LotDetailsDialog *detailsDialog;
    JournalDialog *journalDialog;           ///< its parts are its members
    DistributionDialog *distributionDialog; ///< its parts are its members
};

/// The parts of the window, found anew.
inline WindowParts Parts(const MainWindow &window)
{
    return WindowParts(window);
}
