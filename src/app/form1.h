#pragma once
// The main window. It owns the item grid, the totals grid, the total line, the pick list and the
// four hidden source lists; the state of the current table lives beside it (tablestate.h). Every
// handler runs its work through RunAction, so an error ends the handler with a message box and
// never reaches the event loop.

#include <QMainWindow>

#include "tables/textlist.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolButton;
class StringGrid;
class TAboutBox;
class TDoski;
class TDoski1;

class TForm1 : public QMainWindow {
public:
    explicit TForm1(QWidget *parent = nullptr);

    /// The dialogs are created after the main window; it shows them from its menu.
    void SetDialogs(TDoski *doski, TDoski1 *doski1, TAboutBox *aboutBox);

    // Menu
    QMenuBar *MainMenu1;
    QMenu *N10; ///< "&? "
    QAction *N11;
    QMenu *N1; ///< "&Материал"
    QAction *N16, *N2, *N5, *N8, *N3, *N6, *N7;
    QMenu *N13; ///< "&Таблица"
    QAction *N14, *N15;
    QAction *N12; ///< "Выход"

    // Controls
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton1;
    QToolButton *btnExport1;
    QLabel *Label1;
    StringGrid *SGrid;
    QListWidget *WorkLB;
    StringGrid *SGridItogs;
    QLabel *ST1;

    // The hidden source lists of the pick list.
    TextList LBPorods;
    TextList LBLens;
    TextList LBDiams;
    TextList LBNum;

    bool ReturnFocusToGrid = false;

    // Handlers
    void FormCreate();
    void N11Click();
    void N12Click();
    void N6Click();
    void N7Click();

    void SetupItemGridHeader();

private:
    void createMenu();
    void createControls();

    TDoski *Doski = nullptr;
    TDoski1 *Doski1 = nullptr;
    TAboutBox *AboutBox = nullptr;
};
