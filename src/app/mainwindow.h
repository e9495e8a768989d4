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

#include "common/material.h"
#include "common/tallysheet.h"
#include "imports/importfile.h"
#include "report/report.h"

class AboutDialog;
class BoardDialog;
class ExportController;
class LotDetailsDialog;
class LotDocument;
class MessageLabel;
class PickList;
class RecentLots;
class RecentLotsMenu;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolButton;
class StringGrid;
class TallyPanel;
class TallySounds;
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
    /// Shows the tally panel, set from the current row, with the focus in its diameter; or
    /// hides it.
    void showTally(bool shown);
    /// Counts the logs of a tally entry into the table.
    void enterTally(int species, int length, const QString &text);
    /// Shows the journal of the tally, newest log first, and brings it to the front.
    void showJournal();
    /// Reads the file of measured logs and, as the import dialog is answered, adds them to the
    /// lot in one step of undo.
    void importFile(const QString &path);
    /// Asks for a file of measured logs ("Импорт замеров…"); a test answers it.
    std::function<QString()> askImportPath;
    /// Answers the import dialog in place of the user (a test); true adds the logs.
    std::function<bool(class ImportDialog &)> choseImport;
    /// Shows the lot's pieces by diameter class, with their chart; it follows the lot while open.
    void showDistribution();
    /// Takes the logs at the positions out of the lot (the journal's Delete).
    void removeLogs(const QList<qsizetype> &positions);
    /// Makes the row the log was counted into the current row of the grid (the journal's Enter).
    void goToRowOfLog(qsizetype position);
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
    MeasuredLogs readMeasurements(const QString &path, const ImportFileKind &kind,
                                  const std::optional<LogListLayout> &layout, QWidget *over);
    void createMenu();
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
    void lotOpened(bool materialShown);
    void undo();
    void redo();
    // Undoes (or redoes) the last step and says what it was where the user looks: the status
    // line, and the tally panel and the journal when they are open.
    void stepThroughHistory(bool forward);
    void showHistory();
    void lotReplacedByHistory();
    void tallySpeciesChosen(int species);
    // The lot's pieces by diameter class, as the tally sheet shows them.
    TallySheet lotTallySheet() const;
    // What heads the report of the lot on screen, and where it goes.
    ReportSettings reportSettings(const QString &outputPath) const;

    // The window's parts; tests find them by their object names.
    // Menu
    QMenuBar *mainMenu;
    QMenu *fileMenu;
    QAction *openLotAction, *saveLotAction, *saveLotAsAction;
    RecentLotsMenu *recentLotsMenu; // the lots last opened or saved
    QAction *lotDetailsAction;
    QAction *importAction;
    QAction *saveReportAction; // the report into a PDF, ODS or XLSX file
    QMenu *editMenu;
    QAction *undoAction, *redoAction;
    QMenu *helpMenu;
    QAction *aboutAction;
    QMenu *materialMenu;
    QAction *whipsAction, *roundwoodAction, *polesAction, *smallWoodAction, *firewoodAction;
    QAction *unedgedBoardsAction, *edgedBoardsAction;
    QMenu *tableMenu;
    QAction *insertRowAction, *deleteRowAction;
    QAction *tallyAction; // shows or hides the tally panel
    QAction *mergeRowsAction;
    QAction *tallySoundsAction;  // turns the tally's sounds on and off
    QAction *journalAction;      // shows the journal of the tally
    QAction *distributionAction; // shows the pieces by diameter class
    QAction *exitAction;

    // Controls
    QToolButton *deleteRowButton;
    QToolButton *insertRowButton;
    QToolButton *exportButton;
    QLabel *materialLabel;
    StringGrid *itemGrid;
    PickList *pickList;
    StringGrid *totalsGrid;
    QLabel *grandTotalLabel;
    QLabel *lotPiecesLabel; // on the grand total's line, at its right end
    // Under the menu, shown by the tally command: logs entered by their diameters.
    TallyPanel *tallyPanel;
    // The logs of the tally, in a window of its own.
    JournalDialog *journalDialog;
    // The pieces by diameter class with their chart, in a window of its own.
    DistributionDialog *distributionDialog;
    // The line under the window that says what the user should know now.
    QStatusBar *statusLine;
    // In the status line: its message, heard by a screen reader as it changes.
    MessageLabel *statusMessage;
    // In the status line: the rows without a volume, which the totals count as zero.
    QLabel *withoutVolumeLabel;
    // In the status line while the recovery file cannot be written: a lasting mark, with the
    // reason in its tool tip and its accessible name.
    QLabel *unprotectedLabel;

    // Edits the details of the lot.
    LotDetailsDialog *detailsDialog;

    QTimer *statusTimer_ = nullptr;
    QTimer *officeWarmUpTimer_ = nullptr; // a lot with pieces for a while: a report is likely
    quint64 typingMark_ = 0; // the history's mark when the typing in the pick list began
    std::unique_ptr<WorkTable> table_;
    std::unique_ptr<LotDocument> document_;
    std::unique_ptr<ExportController> exporter_;
    TallySounds *tallySounds_;
    BoardDialog *unedgedDialog_ = nullptr;
    BoardDialog *edgedDialog_ = nullptr;
    AboutDialog *aboutDialog_ = nullptr;
};
