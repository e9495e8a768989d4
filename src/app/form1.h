#pragma once
// The main window. It owns the item grid, the totals grid, the total line, the pick list and the
// four hidden source lists; the state of the current table lives beside it (tablestate.h). Every
// handler runs its work through RunAction, so an error ends the handler with a message box and
// never reaches the event loop.

#include <optional>

#include <QMainWindow>

#include "tables/textlist.h"

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class PickList;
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
    PickList *WorkLB;
    StringGrid *SGridItogs;
    QLabel *ST1;

    // The hidden source lists of the pick list.
    TextList LBPorods;
    TextList LBLens;
    TextList LBDiams;
    TextList LBNum;

    bool ReturnFocusToGrid = false;
    /// A material has been chosen and the grid holds its table.
    bool TableExists = false;

    // Handlers
    void FormCreate();
    void N11Click();
    void N12Click();
    void N16Click();
    void N2Click();
    void N5Click();
    void N8Click();
    void N3Click();
    void N6Click();
    void N7Click();
    void btnExportClick();
    void N14Click();
    void N15Click();
    void SGridSelectCell(int col, int row);
    void SGridKeyDown(int key);
    void SGridItogsEnter();
    void WorkLBDblClick();
    void WorkLBKeyPress(QChar key);
    void WorkLBMouseDown();
    void WorkLBMouseUp();

    // The table
    void SetupItemGridHeader();
    bool StartNewTable();
    void InitWhipsTable();
    void RecalcTotals();
    int SpeciesIndexOf(const QString &name) const;
    int CurrentRowSpeciesIndex() const;

  private:
    void createMenu();
    void createControls();
    void connectHandlers();
    /// One material command: whips, or a single-table material with its table and caption.
    void chooseMaterial(bool whips, const QString &tablePath, const QString &caption);
    /// Whips: loads the lists of species number n and makes its volume table current; the
    /// category lengths are those of the diameter, or of the species' first diameter. When the
    /// table of the lists is missing (the catalogue has named it), the lists are left empty and
    /// the result is false.
    bool loadWhipsSpecies(int n, const std::optional<QString> &diameter);
    /// Writes the first species, length, diameter and count into columns 0 to 3 of the row.
    void fillRowFromFirstItems(int row);
    /// Checks the tables of the material just chosen and tells the user of their faults.
    void warnAboutTableFaults();
    void insertRow();
    void deleteRow();
    void pick();

    TDoski *Doski = nullptr;
    TDoski1 *Doski1 = nullptr;
    TAboutBox *AboutBox = nullptr;
};
