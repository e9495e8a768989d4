#pragma once
// The main window: it builds the menu and the controls, shows the work table (the grid of rows,
// the totals, the grand total, the pick list of the current cell) and forwards the user's picks
// and commands to it. The lot's file and its recovery belong to the LotDocument, the report to
// the ExportController; the window wires them to its menu and shows what they tell. Every
// handler runs its work through RunAction, so an error ends the handler with a message box and
// never reaches the event loop.

#include <functional>
#include <memory>
#include <optional>

#include <QMainWindow>

#include "clientarea.h"
#include "common/material.h"
#include "common/tallysheet.h"
#include "mainmenu.h"
#include "report/report.h"

class AboutDialog;
class BoardDialog;
class ExportController;
class LotDetailsDialog;
class LotDocument;
class PickList;
class RecentLots;
class RecentLotsMenu;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class QToolButton;
class StringGrid;
class TallyPanel;
class TallySounds;
class TallyControls;
class WindowStatus;
class LotImport;
class JournalDialog;
class DistributionDialog;
class WorkTable;

class MainWindow : public QMainWindow {
  public:
    /// The tables are read from `tableDirectory`, or from "tab" beside the program when it is
    /// empty.
    explicit MainWindow(QWidget *parent = nullptr, const QString &tableDirectory = QString());
    ~MainWindow() override;

    /// The dialogs are created after the main window; it shows them from its menu.
    void setDialogs(BoardDialog *unedged, BoardDialog *edged, AboutDialog *about);

    WorkTable &table() { return *table_; }
    const WorkTable &table() const { return *table_; }
    LotDocument &document() { return *document_; }
    ExportController &exporter() { return *exporter_; }
    TallySounds &tallySounds() { return *tallySounds_; }
    /// The tally's panel, journal and distribution, wired to the table.
    TallyControls &tally() { return *tally_; }
    /// The import of measured logs into the lot.
    LotImport &importer() { return *importer_; }

    /// Asks where a report file goes (a file dialog); an empty text when the user cancels.
    std::function<QString()> askReportPath;

    /// A pick by Enter or by the mouse hands the focus back to the grid.
    bool returnFocusToGrid = false;

    /// The material command: asks before a table of several rows is dropped, then starts a table
    /// of the material.
    void chooseMaterial(Material material);
    /// Writes the pick list's selected item into the current cell.
    void pick();
    void insertRow();
    void deleteRow();
    /// Merges the rows equal in species, length, diameter and category.
    void mergeEqualRows();
    /// Export of the lot on screen into the spreadsheet application.
    void exportReport();
    /// The report of the lot on screen written into a file the user chooses.
    void saveReport();
    /// The details of the lot edited in their dialog.
    void editLotDetails();

    /// The lots last opened or saved, as the menu shows them.
    const RecentLots &recentLots() const;

    /// Shows a message in the status line, for the time given (0: until the next one).
    void showStatus(const QString &message, int timeoutMs = 0, bool spoken = true);

  protected:
    void closeEvent(QCloseEvent *event) override;
    // A lot file dropped on the window is opened; a file of measured logs dropped on a table is
    // imported into its lot.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    void createControls();
    void connectHandlers();
    void loadSpecies();
    void showAbout();
    void selectCell(int col, int row);
    void showCurrentCell(int col, int row);
    void showPickList(int col);
    void gridKeyDown(int key);
    void pickListKeyPress(QChar key);
    void typingEnded(const QString &typed, const QString &sinceLastPause, bool byEnter);
    void showTotals();
    void showTable();
    void setDeleteEnabled(bool enabled);
    void showMaterialName(Material material);
    void updateTitle();
    void lotOpened(bool listsLoaded);
    void undo();
    void redo();
    // Undoes (or redoes) the last step and says what it was where the user looks: the status
    // line, and the tally panel and the journal when they are open.
    void stepThroughHistory(bool forward);
    void showHistory();
    void lotReplacedByHistory();
    // Makes the row (from 1) the current row of the grid in the column and brings the window
    // and the grid forward; false when the row could not be selected.
    bool showRow(int col, int row);
    // What heads the report of the lot on screen, and where it goes.
    ReportSettings reportSettings(const QString &outputPath) const;

    // The window's parts; tests find them by their object names.
    MainMenu menu_;
    ClientArea area_;
    // Under the menu, shown by the tally command: logs entered by their diameters.
    TallyPanel *tallyPanel;
    // The logs of the tally, in a window of its own.
    JournalDialog *journalDialog;
    // The pieces by diameter class with their chart, in a window of its own.
    DistributionDialog *distributionDialog;
    // The line under the window: its message, the rows without a volume, the recovery's mark.
    WindowStatus *status_;

    // Edits the details of the lot.
    LotDetailsDialog *detailsDialog;

    quint64 typingMark_ = 0; // the history's mark when the typing in the pick list began
    std::unique_ptr<WorkTable> table_;
    std::unique_ptr<LotDocument> document_;
    std::unique_ptr<ExportController> exporter_;
    TallySounds *tallySounds_;
    TallyControls *tally_ = nullptr;
    LotImport *importer_ = nullptr;
    BoardDialog *unedgedDialog_ = nullptr;
    BoardDialog *edgedDialog_ = nullptr;
    AboutDialog *aboutDialog_ = nullptr;
};
