#pragma once
// The main window's menu: its menus and items with their captions and shortcuts, each named as
// tests and a screen reader find it. The window connects the items to what they do.

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class RecentLotsMenu;

struct MainMenu {
    QMenuBar *bar = nullptr;
    QMenu *file = nullptr;
    QAction *openLot = nullptr, *saveLot = nullptr, *saveLotAs = nullptr;
    RecentLotsMenu *recentLots = nullptr; // the lots last opened or saved
    QAction *lotDetails = nullptr;
    QAction *import = nullptr;
    QAction *saveReport = nullptr; // the report into a PDF, ODS or XLSX file
    QMenu *edit = nullptr;
    QAction *undo = nullptr, *redo = nullptr;
    QMenu *help = nullptr;
    QAction *about = nullptr;
    QMenu *material = nullptr;
    QAction *whips = nullptr, *roundwood = nullptr, *poles = nullptr, *smallWood = nullptr,
            *firewood = nullptr;
    QAction *unedgedBoards = nullptr, *edgedBoards = nullptr;
    QMenu *table = nullptr;
    QAction *insertRow = nullptr, *deleteRow = nullptr;
    QAction *tally = nullptr; // shows or hides the tally panel
    QAction *mergeRows = nullptr;
    QAction *tallySounds = nullptr;  // turns the tally's sounds on and off
    QAction *journal = nullptr;      // shows the journal of the tally
    QAction *distribution = nullptr; // shows the pieces by diameter class
    QAction *exit = nullptr;
};

/// Builds the menu in the window's menu bar. There is nothing to save, describe, report or
/// import into before the first material: those items start disabled, as do undo, redo and
/// deleting a row; the table's menu starts hidden.
MainMenu BuildMainMenu(QMainWindow *window);
