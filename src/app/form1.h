#pragma once
// The main window. It owns the item grid, the totals grid, the total line, the pick list and the
// four hidden source lists; the state of the current table lives beside it (tablestate.h). Every
// handler runs its work through RunAction, so an error ends the handler with a message box and
// never reaches the event loop.

#include <functional>
#include <memory>
#include <optional>

#include <QMainWindow>

#include "lots/lotfile.h"
#include "tables/textlist.h"

class Autosave;
class ExportJob;
class QProgressDialog;
class QTimer;
class SpreadsheetApplication;
class QAction;
class QLabel;
class QMenu;
class QToolButton;
class PickList;
class StringGrid;
class TAboutBox;
class TDoski;
class TDoski1;

/// The file dialogs' filter of lot files.
QString LotFileFilter();
/// The office of this user's session, reached for an export.
std::unique_ptr<SpreadsheetApplication> DefaultExportApplication();

class TForm1 : public QMainWindow {
  public:
    /// The tables are read from `tableDirectory`, or from "tab" beside the program when it is
    /// empty.
    explicit TForm1(QWidget *parent = nullptr, QString tableDirectory = QString());
    ~TForm1() override;

    /// The dialogs are created after the main window; it shows them from its menu.
    void SetDialogs(TDoski *doski, TDoski1 *doski1, TAboutBox *aboutBox);

    // Menu
    QMenuBar *MainMenu1;
    QMenu *FileMenu; ///< "&Файл"
    QAction *OpenLotItem, *SaveLotItem, *SaveLotAsItem;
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
    /// The material of the table, once one is chosen.
    std::optional<Material> CurrentMaterial;
    /// Per data row: the category chosen (whips with a category table), or 0. Two categories
    /// of a diameter may share a length, so the row's length alone does not tell.
    QList<int> RowCategories;
    /// The lot file of the lot on screen; empty when it has none.
    QString LotPath;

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
    void OpenLotClick();
    void SaveLotClick();
    void SaveLotAsClick();

    // Lots
    /// Opens a lot file: asks to save unsaved changes first, reads the file, sets the material
    /// and its tables, restores the rows and recomputes their volumes. A file that cannot be
    /// used is told with its line and leaves the lot on screen as it was. Returns whether the
    /// lot was opened.
    bool OpenLot(const QString &path);
    /// Saves the lot on screen to the file; returns whether it did.
    bool SaveLot(const QString &path);
    /// At start: offers the lot of a recovery file that a normal end did not clear.
    void OfferRecovery();
    /// The lot on screen as a lot file holds it (shares the grid's rows).
    Lot CurrentLot() const;
    /// The lot has changes that are not in its file.
    bool LotModified() const { return restored_ || generation_ != savedGeneration_; }
    Autosave &LotAutosave() { return *autosave_; }
    /// Ask for the file to open or to save as; an empty text cancels. Tests replace them.
    std::function<QString()> AskOpenPath;
    std::function<QString()> AskSavePath;

    // The report
    /// Reaches the spreadsheet application for an export (the office of this user's session).
    std::function<std::unique_ptr<SpreadsheetApplication>()> ExportApplication;
    /// How long an office call may keep an export waiting before the connection is ended.
    int ExportBoundMs;
    /// An export is running.
    bool ExportRunning() const { return exportJob_ != nullptr; }

    // The table
    void SetupItemGridHeader();
    bool StartNewTable();
    void InitWhipsTable();
    void RecalcTotals();
    int SpeciesIndexOf(const QString &name) const;
    int CurrentRowSpeciesIndex() const;

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void createMenu();
    void createControls();
    void connectHandlers();
    /// One material command: whips, or a single-table material with its table and caption.
    void chooseMaterial(Material material);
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

    /// The grid or the categories changed: the lot is written to the recovery file and the
    /// title marks it.
    void afterLotChange();
    void updateTitle();
    /// Asks to save unsaved changes; false when the user cancels or the save fails.
    bool maybeSave();
    /// Puts a lot read from a file on screen; false (and nothing changed) when the tables
    /// cannot take it.
    bool applyLot(Lot lot, const QString &path);
    void showTable();
    /// "Круглые лесоматериалы:" above the grid.
    void showMaterialName(Material material);
    QString materialTablePath(Material material) const;

    QString tableDirectory_;
    std::unique_ptr<Autosave> autosave_;
    std::unique_ptr<ExportJob> exportJob_;
    QProgressDialog *exportProgress_ = nullptr;
    QTimer *exportTimer_ = nullptr;
    void watchExport();
    quint64 generation_ = 0;      // counts the changes of the lot
    quint64 savedGeneration_ = 0; // the count when the lot was last saved, opened or started
    quint64 autosaved_ = 0;       // the count when the lot last went to the recovery file
    bool restored_ = false;       // the lot came from the recovery file and is in no file yet
    TDoski *Doski = nullptr;
    TDoski1 *Doski1 = nullptr;
    TAboutBox *AboutBox = nullptr;
};
