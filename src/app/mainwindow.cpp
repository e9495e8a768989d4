/*
 * Joins the lot's table, its file, the report export, the import and the tally to the controls on
 * screen. User input enters through menu actions and the grid's and list's callbacks, and changes
 * go to the work table, usually inside RunAction; the table answers with signals that refresh the
 * totals, the current cell, the undo items and the delete buttons. Construction runs in a fixed
 * order: menu, controls, connections, then the species list. The controls of the table stay hidden
 * until a material is started or a lot is opened. The board and information dialogs come from
 * outside and must be set before their menu items are used.
 */
#include "mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QSessionManager>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "aboutdialog.h"
#include "boards/boarddialog.h"
#include "choicebox.h"
#include "clientarea.h"
#include "common/itemcolumns.h"
#include "common/version.h"
#include "distributiondialog.h"
#include "exportcontroller.h"
#include "journaldialog.h"
#include "lotdetailsdialog.h"
#include "lotdocument.h"
#include "lotimport.h"
#include "lotrules/typedchoice.h"
#include "lots/lotfile.h"
#include "picklist.h"
#include "pictures.h"
#include "programsettings.h"
#include "recentlotsmenu.h"
#include "reportfiledialog.h"
#include "stringgrid.h"
#include "tables/tablebasis.h"
#include "tallycontrols.h"
#include "tallypanel.h"
#include "tallysounds.h"
#include "widgets/messagelabel.h"
#include "widgets/userboxes.h"
#include "widgets/windowplace.h"
#include "windowstatus.h"
#include "worktable/worktable.h"

// The document is built on the work table, so table_ has to be initialized before document_. In
// the body the menu comes first because createControls hands some of its items to the tally
// controls, and connectHandlers needs both the menu and the controls.
MainWindow::MainWindow(QWidget *parent, const QString &tableDirectory)
    : QMainWindow(parent),
      table_(std::make_unique<WorkTable>(TableFolder::chosen(tableDirectory), Messages())),
      document_(std::make_unique<LotDocument>(*table_, Messages(), this)),
      exporter_(std::make_unique<ExportController>(this)),
      tallySounds_(new TallySounds(ProgramSettings().value(TallySoundsKey, true).toBool(), this))
{
    setObjectName(QStringLiteral("Form1"));
    setFont(DialogFont(11));
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);
    menu_ = BuildMainMenu(this);
    menu_.recentLots->onOpen = [this](const QString &path) { document_->open(path); };
    createControls();
    connectHandlers();
    updateTitle();
    loadSpecies();
    // At the end of the desktop session unsaved changes are asked about as at "Выход"; when the
    // session cannot wait for an answer, the recovery file keeps the lot.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &session) {
        // The question is asked only if the session allows interaction; otherwise maybeSave is not
        // called and nothing is cancelled. The session is cancelled only when maybeSave returns
        // false.
        if (session.allowsInteraction() && !document_->maybeSave())
            session.cancel();
        // Gives the right to interact with the user back to the session manager, after a cancel as
        // well.
        session.release();
    });
}

// Members are destroyed before the child widgets, which the base class deletes. A grid or list
// calling back in between, for example at the end of typing, would go through table_ when the work
// table no longer exists, so these callbacks are emptied first. A new callback that reaches the
// table from a control needs the same.
MainWindow::~MainWindow()
{
    // The controls go after the work table; what they tell on their way out reaches nobody.
    area_.itemGrid->onSelectCell = {};
    area_.itemGrid->onKeyDown = {};
    area_.totalsGrid->onEnter = {};
    area_.pickList->onPick = {};
    area_.pickList->onKeyPress = {};
    area_.pickList->onTypingStarted = {};
    area_.pickList->onTypingEnded = {};
}

// Keeps bare pointers without taking ownership. The menu handlers use them unchecked, so the call
// must come before the user can reach those items, and the dialogs must live as long as the window
// can open them.
void MainWindow::setDialogs(BoardDialog *unedged, BoardDialog *edged, AboutDialog *about)
{
    unedgedDialog_ = unedged;
    edgedDialog_ = edged;
    aboutDialog_ = about;
}

// Builds the widgets from the outside in, then the helpers that work on them. The grids are given
// the work table's own models, so the rows and totals need no copying into the controls.
void MainWindow::createControls()
{
    // The tally panel, when shown, sits above the client area, which keeps its size and places.
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tallyPanel = new TallyPanel(central);
    tallyPanel->hide();
    journalDialog = new JournalDialog(table_->contents().journalModel(), this);
    distributionDialog = new DistributionDialog(this);
    auto *client = new QWidget(central);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(640, 402);
    column->addWidget(tallyPanel);
    column->addWidget(client);
    setCentralWidget(central);
    // The window always takes the size its layout asks for: the client area is fixed at 640 by
    // 402, so showing the tally panel makes the window grow and hiding it makes the window shrink
    // back.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    area_ =
        BuildClientArea(client, table_->contents().itemModel(), table_->contents().totalsModel());

    status_ = new WindowStatus(statusBar());

    // The same seven controls are shown again by showTable; a control added to one list belongs in
    // the other too.
    for (QWidget *w : std::initializer_list<QWidget *>{
             area_.deleteRowButton, area_.insertRowButton, area_.exportButton, area_.itemGrid,
             area_.pickList, area_.totalsGrid, area_.grandTotalLabel})
        w->hide();
    setTabOrder(area_.itemGrid, area_.pickList);

    detailsDialog = new LotDetailsDialog(this);
    // Kept as a replaceable function, so that the path can be supplied without the dialog. The
    // document's path is read when the question is asked, not now.
    askReportPath = [this] { return AskReportPath(this, document_->path()); };
    tally_ = new TallyControls(*table_,
                               {tallyPanel, menu_.tally, journalDialog, distributionDialog,
                                tallySounds_, menu_.tallySounds},
                               this);
    tally_->showRow = [this](int col, int row) { return showRow(col, row); };
    // Before the first material the grid is hidden, and the focus is left where it is.
    tally_->focusGrid = [this] {
        if (area_.itemGrid->isVisible())
            area_.itemGrid->setFocus();
    };
    importer_ = new LotImport(*table_, this);
    importer_->showStatus = [this](const QString &message, int timeoutMs) {
        showStatus(message, timeoutMs);
    };
    // A table started for an imported file takes the same way as the menu command, with its
    // questions and the showing of the controls.
    importer_->startMaterial = [this](Material material) { chooseMaterial(material); };
}

// Wires each source of events once; a second call would make every connected handler run twice.
// The signals of the table and the document flow back to the window here, so a change made by
// undo, import or typing refreshes the screen by the same route.
void MainWindow::connectHandlers()
{
    connect(menu_.openLot, &QAction::triggered, document_.get(), &LotDocument::openChosen);
    connect(menu_.saveLot, &QAction::triggered, document_.get(), &LotDocument::saveToItsFile);
    connect(menu_.saveLotAs, &QAction::triggered, document_.get(), &LotDocument::saveAs);
    connect(menu_.undo, &QAction::triggered, this, &MainWindow::undo);
    connect(menu_.redo, &QAction::triggered, this, &MainWindow::redo);
    connect(menu_.about, &QAction::triggered, this, &MainWindow::showAbout);
    connect(menu_.exit, &QAction::triggered, this, &MainWindow::close);
    const std::pair<QAction *, Material> materials[] = {{menu_.whips, Material::Whips},
                                                        {menu_.roundwood, Material::Roundwood},
                                                        {menu_.poles, Material::Poles},
                                                        {menu_.smallWood, Material::SmallWood},
                                                        {menu_.firewood, Material::Firewood}};
    // The lambda takes a copy of the material: the loop's name refers into a local array that is
    // gone by the time the item is used.
    for (const auto &[action, material] : materials)
        connect(action, &QAction::triggered, this, [this, m = material] { chooseMaterial(m); });
    // The dialog pointer is read at the click, which is why the connection can be made before
    // setDialogs has been called.
    connect(menu_.unedgedBoards, &QAction::triggered, this, [this] { unedgedDialog_->exec(); });
    connect(menu_.edgedBoards, &QAction::triggered, this, [this] { edgedDialog_->exec(); });
    connect(menu_.insertRow, &QAction::triggered, this, &MainWindow::insertRow);
    connect(menu_.deleteRow, &QAction::triggered, this, &MainWindow::deleteRow);
    connect(area_.insertRowButton, &QToolButton::clicked, this, &MainWindow::insertRow);
    connect(area_.deleteRowButton, &QToolButton::clicked, this, &MainWindow::deleteRow);
    connect(area_.exportButton, &QToolButton::clicked, this, &MainWindow::exportReport);
    connect(menu_.mergeRows, &QAction::triggered, this, &MainWindow::mergeEqualRows);
    connect(menu_.journal, &QAction::triggered, tally_, &TallyControls::showJournal);
    connect(menu_.distribution, &QAction::triggered, tally_, &TallyControls::showDistribution);
    // Undo and redo work in the journal as in the window.
    journalDialog->addActions({menu_.undo, menu_.redo});

    area_.itemGrid->onSelectCell = [this](int col, int row) { selectCell(col, row); };
    area_.itemGrid->onKeyDown = [this](int key) { gridKeyDown(key); };
    area_.totalsGrid->onEnter = [this] { area_.itemGrid->setFocus(); };
    area_.pickList->onPick = [this] { pick(); };
    area_.pickList->onKeyPress = [this](QChar key) { pickListKeyPress(key); };
    // The flag is up only while the mouse button is down, so a pick made by the mouse sends the
    // focus back to the grid, while one made by moving through the list with the keys leaves it in
    // the list.
    area_.pickList->onMouseDown = [this] { returnFocusToGrid = true; };
    area_.pickList->onMouseUp = [this] { returnFocusToGrid = false; };
    // Remembers the place in the history before the typing writes anything; typingEnded goes back
    // to this mark or joins the steps made since.
    area_.pickList->onTypingStarted = [this] { typingMark_ = table_->history().mark(); };
    area_.pickList->onTypingEnded = [this](const QString &typed, const QString &sinceLastPause,
                                           bool byEnter) {
        typingEnded(typed, sinceLastPause, byEnter);
    };

    connect(table_.get(), &WorkTable::totalsChanged, this, &MainWindow::showTotals);
    // A lot that has held pieces for a while is likely to be reported: the export controller
    // makes the office ready meanwhile.
    connect(table_.get(), &WorkTable::totalsChanged, exporter_.get(),
            [this] { exporter_->lotHoldsPieces(table_->contents().totals().pieces > 0); });
    connect(table_.get(), &WorkTable::currentCellMoved, this, &MainWindow::showCurrentCell);
    connect(table_.get(), &WorkTable::historyChanged, this, &MainWindow::showHistory);
    connect(table_.get(), &WorkTable::canDeleteRowChanged, this, &MainWindow::setDeleteEnabled);
    connect(table_.get(), &WorkTable::lotReplacedByHistory, this,
            &MainWindow::lotReplacedByHistory);
    connect(document_.get(), &LotDocument::titleChanged, this, &MainWindow::updateTitle);
    connect(document_.get(), &LotDocument::lotOpened, this, &MainWindow::lotOpened);
    connect(document_.get(), &LotDocument::recoveryProblem, status_,
            &WindowStatus::showRecoveryProblem);
    // Both ways to a report are closed while one is being written and opened again when it ends.
    connect(exporter_.get(), &ExportController::runningChanged, this, [this](bool running) {
        area_.exportButton->setEnabled(!running);
        menu_.saveReport->setEnabled(!running);
    });
    connect(exporter_.get(), &ExportController::reportWritten, this, [this](const QString &path) {
        showStatus(QStringLiteral("Отчёт записан: ") + path, 30000);
    });
    connect(menu_.lotDetails, &QAction::triggered, this, &MainWindow::editLotDetails);
    connect(menu_.import, &QAction::triggered, importer_, &LotImport::importChosen);
    connect(document_.get(), &LotDocument::fileUsed, menu_.recentLots, &RecentLotsMenu::remember);
    connect(document_.get(), &LotDocument::saved, this, [this](const QString &path, bool written) {
        const QString name = QFileInfo(path).fileName();
        // The flag tells a file really written from a save that found nothing to write, so the
        // message does not claim a write that did not happen.
        showStatus(written ? QStringLiteral("Партия сохранена в файл «%1»").arg(name)
                           : QStringLiteral("Партия уже сохранена в файл «%1»").arg(name),
                   10000);
    });
    connect(menu_.saveReport, &QAction::triggered, this, &MainWindow::saveReport);
}

void MainWindow::loadSpecies()
{
    RunAction([this] {
        table_->loadSpecies();
        area_.pickList->setItems(table_->lists().species().items);
        returnFocusToGrid = false;
    });
}

void MainWindow::showAbout()
{
    // The basis is read from the folder each time the dialog is opened, so a change there is seen
    // without a restart.
    RunAction([this] {
        // The basis of the tables in use: of the material on screen, and of every material in
        // the tool tip.
        const TableBasis basis = ReadTableBasis(table_->lists().folder());
        QStringList lines;
        for (Material material : AllMaterials)
            lines.append(BasisLine(material, basis));
        // With a material on screen its own line is shown. Before the first one the folder's path
        // stands there instead, with a note added when no basis was found.
        const QString shown =
            table_->contents().material()
                ? BasisLine(*table_->contents().material(), basis)
                : QStringLiteral("Таблицы: %1%2")
                      .arg(table_->lists().folder().path(),
                           basis.found ? QString()
                                       : QStringLiteral("; основание таблиц не указано"));
        aboutDialog_->showBasis(shown, lines.join(u'\n'));
        aboutDialog_->exec();
    });
}

void MainWindow::updateTitle()
{
    // A screen reader names the window as the title does: the lot's file and the unsaved mark.
    setWindowTitle(document_->title());
    setAccessibleName(windowTitle());
}

// ---- Materials ----

void MainWindow::chooseMaterial(Material material)
{
    menu_.table->menuAction()->setVisible(true);
    // Unsaved changes are asked about first, as at the end; the new table can still be undone.
    if (!document_->maybeSave())
        return;
    // A table of one row is replaced without this question; from two rows on it must be confirmed.
    // A refusal here or at the save question returns before startMaterial, so the rows stay as
    // they were.
    if (table_->contents().rowCount() > 1 &&
        !Messages().confirm(QStringLiteral("Удалить таблицу?")))
        return;
    // Success and the presence of a table are looked at separately: if the start fails while a
    // table is there, its controls are still shown, but the label keeps the earlier material's
    // name.
    const bool started = RunAction([&] { table_->startMaterial(material); });
    if (table_->contents().hasTable())
        showTable();
    if (started)
        showMaterialName(material);
}

void MainWindow::showMaterialName(Material material)
{
    area_.materialLabel->setText(MaterialName(material) + u':');
    area_.materialLabel->adjustSize();
}

// Can be called again for a table already on screen, as happens with each new material or opened
// lot: showing and enabling twice changes nothing.
void MainWindow::showTable()
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             area_.pickList, area_.itemGrid, area_.insertRowButton, area_.deleteRowButton,
             area_.totalsGrid, area_.grandTotalLabel, area_.exportButton})
        w->show();
    menu_.table->menuAction()->setVisible(true);
    for (QAction *action :
         {menu_.saveLot, menu_.saveLotAs, menu_.lotDetails, menu_.saveReport, menu_.import})
        action->setEnabled(true);
    if (tallyPanel->isVisible())
        tally_->showTally(true); // the lists of the new material or lot
}

void MainWindow::lotOpened(bool listsLoaded)
{
    // When the lists were not loaded the label is left alone, but the lot's rows are shown all the
    // same.
    if (listsLoaded && table_->contents().material())
        showMaterialName(*table_->contents().material());
    showTable();
}

void MainWindow::undo()
{
    stepThroughHistory(false);
}

void MainWindow::redo()
{
    stepThroughHistory(true);
}

// Runs one step in either direction and reports it. The table moves the cursor, totals and menu
// texts through its signals; only the message is made here, from the label the table returns.
void MainWindow::stepThroughHistory(bool forward)
{
    QString label;
    RunAction([&] { label = forward ? table_->redo() : table_->undo(); });
    // A diameter left in the tally's input belongs to the lot before the step.
    if (tallyPanel->isVisible())
        tallyPanel->clearInput();
    // An empty label means that no step was made, or that it failed before giving its name, so
    // there is nothing to announce.
    if (label.isEmpty())
        return;
    const QString said =
        (forward ? QStringLiteral("Повторено: ") : QStringLiteral("Отменено: ")) + label;
    // Spoken once: by the journal or the panel when one is open, else by the status line.
    const bool journal = journalDialog->isVisible(), panel = tallyPanel->isVisible();
    // The last argument says whether the status line speaks the message. With only the journal
    // open it is false: the text still appears in the status line, and the journal announces it.
    showStatus(said, 10000, !journal && !panel);
    if (panel)
        tallyPanel->showOutcome(true, said);
    if (journal)
        journalDialog->showOutcome(true, said);
}

void MainWindow::showHistory()
{
    // The items name the step they take back or make again, as editors do.
    const auto name = [](QAction *action, const QString &item, const QString &label) {
        // An empty label means no step in that direction: the item is greyed and goes back to its
        // bare caption. With a step labelled X the undo item reads "Отменить: X".
        action->setEnabled(!label.isEmpty());
        action->setText(label.isEmpty() ? item : item + QStringLiteral(": ") + label);
    };
    name(menu_.undo, QStringLiteral("&Отменить"), table_->history().undoLabel());
    name(menu_.redo, QStringLiteral("&Повторить"), table_->history().redoLabel());
}

void MainWindow::lotReplacedByHistory()
{
    if (table_->contents().material())
        showMaterialName(*table_->contents().material());
    // Another material may have other lengths.
    if (tallyPanel->isVisible())
        tally_->showTally(true);
}

// The labels and the status line get the same texts, made once, so the two cannot disagree.
void MainWindow::showTotals()
{
    const QString grandTotal = table_->contents().grandTotalLine();
    const QString pieces = LotPiecesLine(table_->contents().totals());
    area_.grandTotalLabel->setText(grandTotal);
    area_.lotPiecesLabel->setText(pieces);
    status_->showTotals(grandTotal, pieces, WithoutVolumeLine(table_->contents().totals()));
}

void MainWindow::setDeleteEnabled(bool enabled)
{
    menu_.deleteRow->setEnabled(enabled);
    area_.deleteRowButton->setEnabled(enabled);
}

// ---- The item grid and the pick list ----

void MainWindow::selectCell(int col, int row)
{
    // The table learns of the new cell before the list changes, so a pick from the new list is
    // written to the cell just chosen.
    table_->selectCell(col, row);
    showPickList(col);
}

// The reverse of selectCell: here the table has moved its cursor, and the grid and the list follow
// it.
void MainWindow::showCurrentCell(int col, int row)
{
    area_.itemGrid->placeCurrent(col, row);
    showPickList(col);
}

void MainWindow::showPickList(int col)
{
    // A column without a list gives a null pointer, and the pick list is hidden until the cursor
    // reaches a column that has one.
    if (const TextList *list = table_->lists().listOf(col)) {
        area_.pickList->setItems(list->items);
        area_.pickList->show();
    } else {
        area_.pickList->hide();
    }
}

// Writes the selected list item into the current cell. It needs a grid row from 1 on and a
// selected item, otherwise it returns without a change. The index counts within the list of the
// current column, which showPickList keeps in the control.
void MainWindow::pick()
{
    const int index = area_.pickList->currentRow();
    if (area_.itemGrid->row() < 1 || index < 0)
        return;
    if (!RunAction([&] { table_->pick(index); }))
        return;
    // Reached only after a successful write: a failed pick leaves the focus in the list. The flag
    // is lowered once used, so that later picks by key do not jump to the grid.
    if (returnFocusToGrid) {
        area_.itemGrid->setFocus();
        returnFocusToGrid = false;
    }
}

void MainWindow::pickListKeyPress(QChar key)
{
    // Enter writes the selected item again and returns to the grid; with nothing selected it
    // does nothing.
    if (key.unicode() != 13 || area_.pickList->currentRow() < 0)
        return;
    // Must be raised before pick, which reads it to decide where the focus goes.
    returnFocusToGrid = true;
    pick();
}

void MainWindow::showStatus(const QString &message, int timeoutMs, bool spoken)
{
    status_->showMessage(message, timeoutMs, spoken);
}

// Settles what a stretch of typing in the pick list comes to: an item, a count or nothing. Items
// passed on the way have already been written as separate steps, so the result is written over
// them and all the steps since typingMark_ become one. When nothing fits, the table goes back to
// the mark, and the message and a beep tell the user.
void MainWindow::typingEnded(const QString &typed, const QString &sinceLastPause, bool byEnter)
{
    // Each item passed over while typing has been written; what counts is what was typed.
    const int col = table_->cursor().col();
    const TextList *list = table_->lists().listOf(col);
    // The column may have no list, or no row may be current; then there is no cell for the typed
    // text.
    if (!list || table_->cursor().row() < 1)
        return;
    // Only in the count column can the text stand for a number that is not in the list, hence the
    // last argument.
    const TypingChoice choice = ChoiceAtTypingEnd(list->items, typed, sinceLastPause,
                                                  area_.pickList->currentRow(), col == CountCol);
    if (!choice.chosen()) {
        // A text that is no item's: the cell gets back the value it had before the typing.
        RunAction([this] { table_->undoTo(typingMark_); });
        showStatus(QStringLiteral("нет значения «%1» в списке").arg(typed.trimmed()));
        QApplication::beep();
        return;
    }
    const bool written = RunAction([&] {
        // An index from 0 on names an item of the list, which is selected and picked; a negative
        // one means that the typed count itself is the value.
        if (choice.index >= 0) {
            area_.pickList->setCurrentRow(choice.index);
            table_->pick(choice.index);
        } else {
            table_->setCount(choice.count);
        }
    });
    // The typing is one step of the history, whatever it passed over.
    table_->joinStepsSince(typingMark_);
    // Clears the message a previous unsuccessful typing may have left.
    showStatus({});
    // A pause ends the typing but leaves the focus in the list, so the user can go on; Enter moves
    // to the grid, and only if the value was written.
    if (written && byEnter)
        area_.itemGrid->setFocus();
}

void MainWindow::gridKeyDown(int key)
{
    if (key != Qt::Key_Down)
        return;
    table_->arrowDown();
}

void MainWindow::insertRow()
{
    // The table is asked here because the insert item, unlike the delete item, is not disabled
    // before the first material.
    if (!table_->contents().hasTable())
        return;
    RunAction([this] { table_->insertRow(); });
}

void MainWindow::deleteRow()
{
    // There is no check here: the table reports through canDeleteRowChanged whether a row can go,
    // and the item and the button are enabled to match.
    RunAction([this] { table_->deleteRow(); });
}

// Brings a row to the user from another part of the program, such as the tally. The table takes
// the cell first; if that fails, false is returned and neither the grid nor the window order is
// touched. The window is then raised, since the request may come from a dialog lying over it.
bool MainWindow::showRow(int col, int row)
{
    if (!RunAction([&] { selectCell(col, row); }))
        return false;
    area_.itemGrid->placeCurrent(col, row);
    activateWindow();
    raise();
    area_.itemGrid->setFocus();
    return true;
}

void MainWindow::mergeEqualRows()
{
    int merged = 0;
    if (!RunAction([&] { merged = table_->mergeEqualRows(); }))
        return;
    showStatus(merged > 0 ? QStringLiteral("Объединено строк: %1").arg(merged)
                          : QStringLiteral("Одинаковых строк нет"),
               10000);
}

// ---- The report and the end ----

ReportSettings MainWindow::reportSettings(const QString &outputPath) const
{
    // Both report commands gather their settings here, so they differ only in the path they pass.
    return LotReportSettings(table_->contents().material(), table_->lists().folder(),
                             table_->contents().details(), table_->contents().logs(),
                             table_->lists().species().items, outputPath);
}

void MainWindow::exportReport()
{
    exporter_->start(table_->contents().rows(), reportSettings(QString()));
}

void MainWindow::saveReport()
{
    // The running export is checked here as well as through the disabled item, so a call from
    // elsewhere cannot start a second one.
    if (!table_->contents().hasTable() || exporter_->running())
        return;
    // The office starts while the forester chooses the file.
    exporter_->warmUpOffice();
    // An empty path, from a cancelled dialog or an unset function, ends the command without a
    // report.
    const QString path = askReportPath ? askReportPath() : QString();
    if (!path.isEmpty())
        exporter_->start(table_->contents().rows(), reportSettings(path));
}

void MainWindow::editLotDetails()
{
    if (!table_->contents().hasTable())
        return;
    // The dialog is kept between uses, so it is filled from the lot each time; edits cancelled
    // earlier do not come back. The lot changes only on acceptance, as one action.
    detailsDialog->setDetails(table_->contents().details());
    if (detailsDialog->exec() == QDialog::Accepted)
        RunAction([this] { table_->setDetails(detailsDialog->details()); });
}

// ---- Dropped files ----

const RecentLots &MainWindow::recentLots() const
{
    return menu_.recentLots->lots();
}

namespace {

// The one local file a drag carries, or an empty text.
QString droppedFile(const QMimeData *data)
{
    // Two files dropped together, a web address or dragged text all give an empty result, which
    // both drag handlers take as a refusal.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile())
        return {};
    return data->urls()[0].toLocalFile();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Without the acceptance here Qt would not deliver the drop, so the cursor already shows which
    // drags are taken.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: the save question must not run inside the drag. A file of
    // measured logs is imported into the lot (before a material, into a table of the material
    // asked for).
    const bool measurements = !path.endsWith(QStringLiteral(".tsv"), Qt::CaseInsensitive);
    // The path and the kind are copied into the lambda because the event and its data do not
    // outlive the handler. The kind goes by the ending alone, in any case: "a.TSV" is opened as a
    // lot, "a.hpr" or any other name goes to the import. With the window as context, the call is
    // dropped if the window is gone first.
    QTimer::singleShot(0, this, [this, path, measurements] {
        if (measurements)
            importer_->importFile(path);
        else
            document_->open(path);
    });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A refusal or a cancelled save keeps the window open, and the document is not told of an end.
    if (!document_->maybeSave()) {
        event->ignore();
        return;
    }
    // Told only once the closing is certain, so the document is still in normal use after a
    // cancelled close.
    document_->endNormally();
    event->accept();
}
