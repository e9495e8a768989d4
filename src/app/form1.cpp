/*
 * Builds the main window and keeps its item grid, pick list and totals in step. Choosing a
 * material starts a table: the source lists are loaded, one row is filled from their first items,
 * its volume is looked up and the totals are summed. From then on, selecting a cell shows the list
 * for its column, and a pick writes that cell and repeats the look-up and the totals. The change
 * counter tells whether the lot differs from what was saved. Controls must exist before handlers
 * are connected, and SetDialogs must come before the commands that open those dialogs.
 */
#include "form1.h"

#include <clocale>

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QSessionManager>
#include <QToolButton>

#include "aboutbox.h"
#include "boards/doski.h"
#include "boards/doski1.h"
#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/messages.h"
#include "common/numtext.h"
#include "common/tablestate.h"
#include "lots/autosave.h"
#include "picklist.h"
#include "pictures.h"
#include "report/exportjob.h"
#include "stringgrid.h"
#include "tables/loaders.h"
#include "tables/lookup.h"
#include "tables/tablecheck.h"
#include "tables/tablepaths.h"
#include "tables/totals.h"
#include "widgets/windowplace.h"

namespace {

// The button shows an icon alone, so the tip doubles as its accessible name. Without focus of its
// own, a click leaves the keyboard where it was. Buttons are 25 pixels wide but placed 24 apart
// (8, 32, 56), so neighbouring edges overlap by one pixel.
QToolButton *pictureButton(QWidget *parent, const char *name, const QString &tip, const QIcon &icon,
                           int left)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 0, 25, 25);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

// The menu owns the action it creates, so the pointer kept by the window must not be deleted
// separately.
QAction *menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// The callback given to Autosave reads the lot through this window, so it must not run before
// createControls has made the grid.
TForm1::TForm1(QWidget *parent, QString tableDirectory)
    : QMainWindow(parent), ExportApplication(DefaultExportApplication),
      ExportBoundMs(ExportJob::DefaultBoundMs), tableDirectory_(std::move(tableDirectory)),
      autosave_(std::make_unique<Autosave>(RecoveryFilePath(), [this] { return CurrentLot(); }))
{
    setObjectName(QStringLiteral("Form1"));
    setAccessibleName(QStringLiteral("Дербаль v. 2.0"));
    setFont(DialogFont(11));
    // The menu and control pointers have no value until these two calls, and connectHandlers
    // dereferences nearly all of them, so the order is fixed.
    createMenu();
    createControls();
    connectHandlers();
    updateTitle();
    AskOpenPath = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Открыть партию"), LotPath,
                                            LotFileFilter());
    };
    AskSavePath = [this] {
        QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("Сохранить партию"),
            LotPath.isEmpty() ? QStringLiteral("партия.tsv") : LotPath, LotFileFilter());
        // A name typed without a suffix gets one: "партия" becomes "партия.tsv", while
        // "партия.txt" stays as it is. A cancelled dialog gives an empty path, which must stay
        // empty because that is how a cancel is told.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".tsv");
        return path;
    };
    // At the end of the desktop session unsaved changes are asked about as at "Выход"; when the
    // session cannot wait for an answer, the recovery file keeps the lot.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &session) {
        // maybeSave returns false when the user cancels or the save fails, and either one stops
        // the session from ending.
        if (session.allowsInteraction() && !maybeSave())
            session.cancel();
        // Gives back the permission to interact, so that the session manager can let other
        // applications ask their own questions.
        session.release();
    });
    // Comes last because it writes the headings into SGrid and the species into WorkLB.
    FormCreate();
}

// Defaulted here and not in the header, where Autosave and ExportJob are merely declared:
// unique_ptr needs the complete types to destroy them.
TForm1::~TForm1() = default;

// The three pointers start as null and the menu commands use them without a check, so this must be
// called before the user can reach the menu.
void TForm1::SetDialogs(TDoski *doski, TDoski1 *doski1, TAboutBox *aboutBox)
{
    Doski = doski;
    Doski1 = doski1;
    AboutBox = aboutBox;
}

void TForm1::createMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu bar inside the window on platforms that would otherwise move it to a bar
    // shared by the whole desktop.
    MainMenu1->setNativeMenuBar(false);

    FileMenu = MainMenu1->addMenu(QStringLiteral("&Файл"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    OpenLotItem = menuItem(FileMenu, "OpenLotItem", QStringLiteral("&Открыть партию…"));
    OpenLotItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveLotItem = menuItem(FileMenu, "SaveLotItem", QStringLiteral("&Сохранить партию"));
    SaveLotItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveLotAsItem = menuItem(FileMenu, "SaveLotAsItem", QStringLiteral("Сохранить партию &как…"));
    SaveLotAsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // There is nothing to save before the first material.
    SaveLotItem->setEnabled(false);
    SaveLotAsItem->setEnabled(false);

    N10 = MainMenu1->addMenu(QStringLiteral("&? "));
    N10->setObjectName(QStringLiteral("N10"));
    N11 = menuItem(N10, "N11", QStringLiteral("О программе..."));

    N1 = MainMenu1->addMenu(QStringLiteral("&Материал"));
    N1->setObjectName(QStringLiteral("N1"));
    N16 = menuItem(N1, "N16", QStringLiteral("&Хлысты"));
    N2 = menuItem(N1, "N2", QStringLiteral("&Круглые лесоматериалы"));
    N5 = menuItem(N1, "N5", QStringLiteral("&Жерди"));
    N8 = menuItem(N1, "N8", QStringLiteral("&Мелкотоварная  древесина"));
    N3 = menuItem(N1, "N3", QStringLiteral("&Технологические дрова"));
    N6 = menuItem(N1, "N6", QStringLiteral("&Необрезная доска"));
    N7 = menuItem(N1, "N7", QStringLiteral("&Обрезная доска и острокантный брус"));

    N13 = MainMenu1->addMenu(QStringLiteral("&Таблица"));
    N13->setObjectName(QStringLiteral("N13"));
    // Stays hidden until StartNewTable shows it. insertRow and deleteRow still check TableExists
    // themselves.
    N13->menuAction()->setVisible(false);
    N14 = menuItem(N13, "N14", QStringLiteral("&Вставить ещё одну строку"));
    N14->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    N15 = menuItem(N13, "N15", QStringLiteral("&Удалить текущую строку"));
    N15->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    // Deleting needs at least two data rows. insertRow enables this action together with
    // SpeedButton2, and deleteRow disables both when one data row is left.
    N15->setEnabled(false);

    N12 = MainMenu1->addAction(QStringLiteral("Выход"));
    N12->setObjectName(QStringLiteral("N12"));
}

void TForm1::createControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(640, 402);
    setCentralWidget(client);
    // The window takes the size its fixed client area asks for, and the user cannot resize it; the
    // pixel positions below rely on that.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    SpeedButton2 = pictureButton(client, "SpeedButton2", QStringLiteral("Удалить текущую строку"),
                                 DeleteRowIcon(), 8);
    SpeedButton2->setEnabled(false);
    SpeedButton1 = pictureButton(client, "SpeedButton1", QStringLiteral("Вставить новую строку"),
                                 InsertRowIcon(), 32);
    btnExport1 =
        pictureButton(client, "btnExport1", QStringLiteral("Экспорт в Excel"), ExportIcon(), 56);

    Label1 = new QLabel(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(91, 4);
    Label1->setFont(DialogFont(13));
    Label1->setStyleSheet(QStringLiteral("color: green;"));

    SGrid = new StringGrid(6, client);
    SGrid->setObjectName(QStringLiteral("SGrid"));
    SGrid->setAccessibleName(QStringLiteral("Таблица лесоматериалов"));
    SGrid->setGeometry(8, 24, 481, 201);
    // The widths add up to 471, which leaves 10 of the grid's 481 pixels.
    SGrid->setColumnWidths({77, 63, 77, 58, 96, 100});
    SGrid->setDefaultRowHeight(18);
    SGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    SGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    SGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    SGrid->setFocusPolicy(Qt::StrongFocus);

    WorkLB = new PickList(client);
    WorkLB->setObjectName(QStringLiteral("WorkLB"));
    WorkLB->setAccessibleName(QStringLiteral("Список выбора"));
    WorkLB->setGeometry(496, 0, 137, 393);
    // Lets the view measure one item for all of them, which holds because the style sheet below
    // gives each item the same height.
    WorkLB->setUniformItemSizes(true);
    WorkLB->setStyleSheet(QStringLiteral("QListWidget::item { height: 13px; padding: 0px; }"));
    WorkLB->setFocusPolicy(Qt::StrongFocus);

    SGridItogs = new StringGrid(2, client);
    SGridItogs->setObjectName(QStringLiteral("SGridItogs"));
    SGridItogs->setAccessibleName(QStringLiteral("Итоги по породам"));
    SGridItogs->setGeometry(8, 232, 481, 129);
    SGridItogs->setColumnWidths({243, 142});
    SGridItogs->setDefaultRowHeight(18);
    SGridItogs->setSelectionMode(QAbstractItemView::SingleSelection);
    SGridItogs->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SGridItogs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SGridItogs->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: olive; color: black;"
                       " border: 1px solid #5a5a00; padding-left: 2px; }"));
    // Tab passes this grid by, and a click that does focus it is sent on to SGrid by
    // SGridItogsEnter.
    SGridItogs->setFocusPolicy(Qt::ClickFocus);

    ST1 = new QLabel(client);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->setGeometry(8, 368, 481, 24);
    ST1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ST1->setAutoFillBackground(true);
    ST1->setFont(DialogFont(16));
    ST1->setStyleSheet(QStringLiteral("background-color: white; color: navy;"));

    // showTable shows these same seven widgets, so a widget added to one list belongs in the other
    // too. Label1 is left out: it has no text until a material is named.
    for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton2, SpeedButton1, btnExport1,
                                                       SGrid, WorkLB, SGridItogs, ST1})
        w->hide();
    setTabOrder(SGrid, WorkLB);
}

void TForm1::connectHandlers()
{
    connect(OpenLotItem, &QAction::triggered, this, [this] { OpenLotClick(); });
    connect(SaveLotItem, &QAction::triggered, this, [this] { SaveLotClick(); });
    connect(SaveLotAsItem, &QAction::triggered, this, [this] { SaveLotAsClick(); });
    connect(N11, &QAction::triggered, this, [this] { N11Click(); });
    connect(N12, &QAction::triggered, this, [this] { N12Click(); });
    connect(N16, &QAction::triggered, this, [this] { N16Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N5, &QAction::triggered, this, [this] { N5Click(); });
    connect(N8, &QAction::triggered, this, [this] { N8Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    connect(N7, &QAction::triggered, this, [this] { N7Click(); });
    connect(N14, &QAction::triggered, this, [this] { N14Click(); });
    connect(N15, &QAction::triggered, this, [this] { N15Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { N14Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { N15Click(); });
    connect(btnExport1, &QToolButton::clicked, this, [this] { btnExportClick(); });

    SGrid->onSelectCell = [this](int col, int row) { SGridSelectCell(col, row); };
    // Two places depend on this count: chooseMaterial compares it to learn whether a new table was
    // really started, and LotModified compares it with the count at the last save.
    SGrid->setOnChanged([this] { ++generation_; });
    SGrid->onKeyDown = [this](int key) { SGridKeyDown(key); };
    SGridItogs->onEnter = [this] { SGridItogsEnter(); };
    WorkLB->onPick = [this] { WorkLBDblClick(); };
    WorkLB->onKeyPress = [this](QChar key) { WorkLBKeyPress(key); };
    WorkLB->onMouseDown = [this] { WorkLBMouseDown(); };
    WorkLB->onMouseUp = [this] { WorkLBMouseUp(); };
}

void TForm1::FormCreate()
{
    RunAction([this] {
        // Numbers are shown and read with a point, whatever the user's regional settings say.
        std::setlocale(LC_NUMERIC, "C");
        // setlocale above governs the C library's conversions, the default QLocale those made
        // through Qt. The option keeps 1234 from being written as 1,234.
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator);
        QLocale::setDefault(c);

        if (tableDirectory_.isEmpty())
            BuildTablePaths(QCoreApplication::applicationDirPath());
        else
            BuildTablePathsIn(tableDirectory_);
        SetupItemGridHeader();
        // Emptied first because the loop at the end appends; a second call would otherwise double
        // the counts.
        LBNum.clear();
        LoadSpeciesList(LBPorods);
        WorkLB->setItems(LBPorods.items);
        ReturnFocusToGrid = false;
        // Item i holds the count i + 1, so at(0) gives a new row the count 1. An error while the
        // species are loaded leaves this list empty, as the loop is then not reached.
        for (int n = 1; n <= 100; ++n)
            LBNum.append(FormatInteger(n, 6));
    });
}

// Row 0 is the heading, and data rows start at 1. Hence rowCount() is one more than the number of
// data rows, and the category of grid row r is RowCategories[r - 1].
void TForm1::SetupItemGridHeader()
{
    SGrid->setRowCount(1);
    for (int c = 0; c < ItemColumnCount; ++c)
        SGrid->setCell(c, 0, ItemColumnHeadings[c]);
}

void TForm1::N11Click()
{
    RunAction([this] { AboutBox->exec(); });
}

// Closing the window, unlike quitting outright, passes through closeEvent.
void TForm1::N12Click()
{
    close();
}

void TForm1::N6Click()
{
    Doski->exec();
}

void TForm1::N7Click()
{
    Doski1->exec();
}

// ---- Materials ----

void TForm1::N16Click()
{
    chooseMaterial(Material::Whips);
}

void TForm1::N2Click()
{
    chooseMaterial(Material::Roundwood);
}

void TForm1::N5Click()
{
    chooseMaterial(Material::Poles);
}

void TForm1::N8Click()
{
    chooseMaterial(Material::SmallWood);
}

void TForm1::N3Click()
{
    chooseMaterial(Material::Firewood);
}

// Whips have no single table, since theirs depends on the species, so they give an empty path here
// and InitWhipsTable sets the path instead. Leaving out a default case lets the compiler warn when
// a new material is not handled.
QString TForm1::materialTablePath(Material material) const
{
    switch (material) {
    case Material::Whips:
        break;
    case Material::Roundwood:
        return RoundTimberTablePath;
    case Material::Poles:
        return PolesTablePath;
    case Material::SmallWood:
        return SmallWoodTablePath;
    case Material::Firewood:
        return FirewoodTablePath;
    }
    return QString();
}

// The mode and the path are set before StartNewTable because it reads both, to check the tables
// and to load the lists. When the user refuses to drop the old table, both are put back, so that
// the rows still on screen keep the tables they came from.
void TForm1::chooseMaterial(Material material)
{
    const bool whips = material == Material::Whips;
    const quint64 before = generation_;
    RunAction([&] {
        const QString rememberedPath = CurrentTablePath;
        const bool rememberedWhips = WhipsMode;
        WhipsMode = whips;
        if (!whips)
            CurrentTablePath = materialTablePath(material);
        if (!StartNewTable()) {
            CurrentTablePath = rememberedPath;
            WhipsMode = rememberedWhips;
            return;
        }
        // For whips StartNewTable stops after preparing the grid; the lists and the first row are
        // filled here.
        if (whips)
            InitWhipsTable();
        showMaterialName(material);
    });
    // A table started anew is a new lot, with no file of its own yet, even when its tables
    // failed half-way.
    if (generation_ != before) {
        CurrentMaterial = material;
        LotPath.clear();
        // A table just started counts as unmodified: cells written while it was set up ask for no
        // save, but the next change does.
        savedGeneration_ = generation_;
        restored_ = false;
    }
    afterLotChange();
}

void TForm1::showMaterialName(Material material)
{
    Label1->setText(MaterialName(material) + u':');
    Label1->adjustSize();
}

void TForm1::showTable()
{
    for (QWidget *w : std::initializer_list<QWidget *>{WorkLB, SGrid, SpeedButton1, SpeedButton2,
                                                       SGridItogs, ST1, btnExport1})
        w->show();
    SaveLotItem->setEnabled(true);
    SaveLotAsItem->setEnabled(true);
}

bool TForm1::StartNewTable()
{
    N13->menuAction()->setVisible(true);
    // More than two rows means at least two data rows. A table with a single data row is replaced
    // without asking. Refusing is the one way to get false from this method.
    if (SGrid->rowCount() > 2 && !Messages().confirm(QStringLiteral("Удалить таблицу?")))
        return false;
    TableExists = true;
    // One entry for the one data row, with 0 for no category; InitWhipsTable replaces it with
    // category 1.
    RowCategories = {0};
    warnAboutTableFaults();

    // Each move of the current cell runs the cell selection for its new cell.
    SGrid->setRowCount(2);
    SGrid->setRow(1);
    SGrid->setCol(0);
    showTable();
    if (WhipsMode)
        return true;

    // The row is filled from the lists, the look-up works on the filled row, and the totals need
    // the volume found, so these steps cannot change places.
    LoadLengthList(CurrentTablePath, LBLens);
    LoadDiameterList(CurrentTablePath, LBDiams);
    fillRowFromFirstItems(1);
    LookupRowVolume(CurrentTablePath, *SGrid);
    RecalcTotals();
    return true;
}

void TForm1::InitWhipsTable()
{
    // The species number comes from the selection of the species list, which loading sets to 1.
    const int n = LBPorods.itemIndex;
    // Species numbers start at 1 while list positions start at 0, so number 1 goes with
    // LBPorods.at(0), the name written into the row. The category lengths are read for the first
    // diameter, so the diameters must be loaded before them.
    LoadDiameterList(CategoryTablePath(n), LBDiams);
    LoadCategoryRow(CategoryTablePath(n), LBDiams.at(0), LBLens);
    CurrentTablePath = VolumeTablePath(n);
    fillRowFromFirstItems(1);
    HasCategoryTable = true;
    // Category 1 is the one whose length, LBLens.at(0), has just been written. CategoryNumber,
    // RowCategories and the row's length must agree before the look-up.
    CategoryNumber = 1;
    RowCategories = {1};
    LookupRowVolume(CurrentTablePath, *SGrid);
    RecalcTotals();
}

// The four lists must already belong together, as loaded for one material or species. The count
// goes back to the first item, 1, and the columns after it are left alone.
void TForm1::fillRowFromFirstItems(int row)
{
    SGrid->setCell(SpeciesCol, row, LBPorods.at(0));
    SGrid->setCell(LengthCol, row, LBLens.at(0));
    SGrid->setCell(DiameterCol, row, LBDiams.at(0));
    SGrid->setCell(CountCol, row, LBNum.at(0));
}

void TForm1::warnAboutTableFaults()
{
    // A new material: its tables are checked once, and their bad keys are told once again.
    ForgetReportedTableFaults();
    // When whips have just been chosen, CurrentTablePath still holds the path of the table before,
    // so no volume table is named for the check.
    const QString volumeTable = WhipsMode ? QString() : QFileInfo(CurrentTablePath).fileName();
    const QString message =
        TableFaultsMessage(CheckMaterialTables(TableDirectoryPath, volumeTable));
    if (!message.isEmpty())
        Messages().plain(message);
}

void TForm1::RecalcTotals()
{
    // The lines are summed in memory and shown once, not redrawn at every addition.
    MemoryGrid totals(2);
    // The leading :: is needed, as the method of the same name hides the free function. It fills
    // the in-memory lines and returns the text of the total line.
    ST1->setText(::RecalcTotals(*SGrid, totals, LBPorods.items));
    SGridItogs->setRowCount(totals.rowCount());
    for (int r = 0; r < totals.rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            SGridItogs->setCell(c, r, totals.cell(c, r));
}

// ---- The item grid and the pick list ----

int TForm1::SpeciesIndexOf(const QString &name) const
{
    // A name that is not in the list counts as the first species, position 0, so callers that need
    // a number get 1. If a name occurs twice, the last one is taken.
    const qsizetype index = LBPorods.items.lastIndexOf(name);
    return index < 0 ? 0 : static_cast<int>(index);
}

int TForm1::CurrentRowSpeciesIndex() const
{
    return SpeciesIndexOf(SGrid->cell(0, SGrid->row()));
}

bool TForm1::loadWhipsSpecies(int n, const std::optional<QString> &diameter)
{
    // Species 1 to 10 have a category table; from 11 on the lengths come from the volume table
    // itself. Callers read this flag after the call to know which case applies.
    HasCategoryTable = n <= 10;
    // The table the lists come from; a missing one has been named by the catalogue.
    const QString listTable = HasCategoryTable ? CategoryTablePath(n) : VolumeTablePath(n);
    if (listTable.isEmpty()) {
        LBDiams.clear();
        LBLens.clear();
        // No category can be chosen: the look-up finds no volume rather than another
        // category's, or tells that the volume table is missing too. The catalogue is not asked
        // again, so that one missing table makes one message.
        CategoryNumber = 0;
        CurrentTablePath = TableDirectoryPath + VolumeTableName(n);
        return false;
    }
    // Diameters come first because the first of them is read below even when the caller gives a
    // diameter.
    LoadDiameterList(listTable, LBDiams);
    if (HasCategoryTable)
        LoadCategoryRow(CategoryTablePath(n), diameter.value_or(LBDiams.at(0)), LBLens);
    else
        LoadLengthList(VolumeTablePath(n), LBLens);
    CurrentTablePath = VolumeTablePath(n);
    return true;
}

// Runs on each move of the current cell, and deleteRow calls it directly when another row slides
// under the cell. In the condition below loadWhipsSpecies must stand before HasCategoryTable,
// because it sets that flag for the row's species.
void TForm1::SGridSelectCell(int col, int row)
{
    // A row whose species' tables are missing stays reachable with empty lists, so that it can
    // be changed or deleted.
    if (WhipsMode &&
        loadWhipsSpecies(SpeciesIndexOf(SGrid->cell(SpeciesCol, row)) + 1,
                         SGrid->cell(DiameterCol, row)) &&
        HasCategoryTable) {
        // The category number follows the row: the one chosen in the row while its length is
        // still the row's; else the position of the row's length among the lengths of its
        // diameter's categories. Two categories may share a length, so the one already chosen
        // stays while its length is the row's.
        const QString length = SGrid->cell(LengthCol, row);
        // value() gives 0 for a position outside the list, so the heading row and a row without an
        // entry count as having no category.
        const int chosen = RowCategories.value(row - 1);
        // With lengths 18, 20, 20 and category 3 chosen, at(2) is 20 and category 3 stays; a
        // search by length would stop at category 2. A length found nowhere leaves CategoryNumber
        // as it was.
        if (chosen > 0 && LBLens.at(chosen - 1) == length) {
            CategoryNumber = static_cast<uint8_t>(chosen);
        } else if (LBLens.at(CategoryNumber - 1) != length) {
            const qsizetype k = LBLens.items.indexOf(length);
            if (k >= 0)
                CategoryNumber = static_cast<uint8_t>(k + 1);
        }
    }
    // The order must match columns 0 to 3: species, length, diameter, count. The columns after
    // them have nothing to pick, so the list is hidden there.
    const TextList *lists[] = {&LBPorods, &LBLens, &LBDiams, &LBNum};
    if (col >= 0 && col <= 3) {
        WorkLB->setItems(lists[col]->items);
        WorkLB->show();
    } else {
        WorkLB->hide();
    }
}

void TForm1::WorkLBDblClick()
{
    RunAction([this] { pick(); });
    // Runs even when the pick ended in an error, because cells may have been written before it.
    afterLotChange();
}

// Puts the selected item into the current cell and brings what depends on it up to date: a new
// diameter resets the length, a new species resets the whole row. Without a data row or a selected
// item nothing happens.
void TForm1::pick()
{
    const int c = SGrid->col();
    const int r = SGrid->row();
    const int i = WorkLB->currentRow();
    if (r < 1 || i < 0)
        return;
    const QString t = WorkLB->item(i)->text();

    if (WhipsMode) {
        if (c == DiameterCol && HasCategoryTable) {
            // Categories belong to a diameter, so a new diameter starts again at its first
            // category and takes that category's length.
            CategoryNumber = 1;
            LoadCategoryRow(CategoryTablePath(CurrentRowSpeciesIndex() + 1), t, LBLens);
            SGrid->setCell(LengthCol, r, LBLens.at(0));
        }
        // The position, not the text, tells the category: the third item is category 3 even if the
        // second shows the same length.
        if (c == LengthCol && HasCategoryTable)
            CategoryNumber = static_cast<uint8_t>(i + 1);
        if (c == SpeciesCol) {
            // Thrown before a cell is written, so the row keeps its old species when the tables of
            // the new one are missing.
            if (!loadWhipsSpecies(i + 1, std::nullopt))
                throw ActionAborted();
            fillRowFromFirstItems(r); // the species itself is the pick, written below
            CategoryNumber = 1;
        }
    }
    // Comes after fillRowFromFirstItems, which put the first species of the list into this cell.
    SGrid->setCell(c, r, t);
    if (WhipsMode && r - 1 < RowCategories.size()) {
        // A species without a category table stores 0, whatever CategoryNumber still holds from
        // another row.
        const int category = HasCategoryTable ? CategoryNumber : 0;
        if (RowCategories[r - 1] != category) {
            RowCategories[r - 1] = category;
            // Going from one category to another of equal length leaves the cell text the same, so
            // the change is counted here by hand.
            ++generation_;
        }
    }
    LookupRowVolume(CurrentTablePath, *SGrid);
    RecalcTotals();
    // Good for one pick: set by Enter or a pressed mouse button, and cleared once the focus has
    // moved.
    if (ReturnFocusToGrid) {
        SGrid->setFocus();
        ReturnFocusToGrid = false;
    }
}

void TForm1::WorkLBKeyPress(QChar key)
{
    // Enter writes the selected item again and returns to the grid; with nothing selected it
    // does nothing.
    if (key.unicode() != 13 || WorkLB->currentRow() < 0)
        return;
    // Set before the pick, which reads it at its end.
    ReturnFocusToGrid = true;
    WorkLBDblClick();
}

// A pick made between this call and WorkLBMouseUp sends the focus back to the grid; a press and
// release without a pick leaves it in the list.
void TForm1::WorkLBMouseDown()
{
    ReturnFocusToGrid = true;
}

void TForm1::WorkLBMouseUp()
{
    ReturnFocusToGrid = false;
}

void TForm1::SGridKeyDown(int key)
{
    // Down on the last row grows the table: with a rowCount of 4 that is row 3. Without a table
    // insertRow does nothing.
    if (key == Qt::Key_Down && SGrid->row() == SGrid->rowCount() - 1) {
        insertRow();
        afterLotChange();
    }
}

void TForm1::SGridItogsEnter()
{
    SGrid->setFocus();
}

void TForm1::N14Click()
{
    RunAction([this] { insertRow(); });
    afterLotChange();
}

void TForm1::N15Click()
{
    RunAction([this] { deleteRow(); });
    afterLotChange();
}

void TForm1::insertRow()
{
    // Before the first material there is no table to grow.
    if (!TableExists)
        return;
    // The new row goes to the end as a copy of the last one, wherever the current cell is. With a
    // rowCount of 3, last is 2 and row 2 is copied to row 3. The copied cells include the volume,
    // so no look-up is needed, just new totals.
    const int last = SGrid->rowCount() - 1;
    SGrid->setRowCount(last + 2);
    for (int c = 0; c < SGrid->colCount(); ++c)
        SGrid->setCell(c, last + 1, SGrid->cell(c, last));
    // Brings the list to one entry per old data row, padding with 0, before the copy's category is
    // added. With last at 2 it holds two entries, and value(1) becomes the third.
    RowCategories.resize(last);
    RowCategories.append(RowCategories.value(last - 1));
    N15->setEnabled(true);
    SpeedButton2->setEnabled(true);
    RecalcTotals();
}

void TForm1::deleteRow()
{
    const int rows = SGrid->rowCount();
    if (!TableExists || rows <= 2)
        return;
    const int current = SGrid->row();
    // Rows below the current one move up by one, and the spare last row is dropped afterwards.
    // With 5 rows and row 2 current, rows 3 and 4 go to 2 and 3, and row 4 is dropped. When the
    // last row is current, nothing moves.
    for (int k = current; k < rows - 1; ++k)
        for (int c = 0; c < SGrid->colCount(); ++c)
            SGrid->setCell(c, k, SGrid->cell(c, k + 1));
    // Removed before the grid shrinks, because the selection that shrinking can cause looks up
    // categories by row.
    if (current - 1 < RowCategories.size())
        RowCategories.removeAt(current - 1);

    // Dropping the last row moves the current cell up and selects it; should that selection
    // fail, the row is gone all the same and the totals must not count it.
    std::exception_ptr selectionError;
    try {
        SGrid->setRowCount(rows - 1);
    } catch (...) {
        selectionError = std::current_exception();
    }
    if (SGrid->rowCount() == 2) {
        N15->setEnabled(false);
        SpeedButton2->setEnabled(false);
    }
    RecalcTotals();
    // Held back until the buttons and totals are right, then passed on to the RunAction in
    // N15Click.
    if (selectionError)
        std::rethrow_exception(selectionError);
    // The row below took the current cell's place: the lists must follow its species.
    if (current < rows - 1)
        SGridSelectCell(SGrid->col(), SGrid->row());
}
