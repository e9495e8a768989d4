#include "form1.h"

#include <clocale>

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QToolButton>

#include "aboutbox.h"
#include "boards/doski.h"
#include "boards/doski1.h"
#include "common/errors.h"
#include "common/numtext.h"
#include "pictures.h"
#include "stringgrid.h"
#include "tables/loaders.h"
#include "tables/tablepaths.h"
#include "windowplace.h"

namespace {

QToolButton *pictureButton(QWidget *parent, const char *name, const QString &tip,
                           const QIcon &icon, int left)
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

QAction *menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Дербаль v. 2.0"));
    setAccessibleName(QStringLiteral("Дербаль v. 2.0"));
    setFont(DialogFont(11));
    createMenu();
    createControls();
    FormCreate();
}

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
    MainMenu1->setNativeMenuBar(false);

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
    N13->menuAction()->setVisible(false);
    N14 = menuItem(N13, "N14", QStringLiteral("&Вставить ещё одну строку"));
    N14->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    N15 = menuItem(N13, "N15", QStringLiteral("&Удалить текущую строку"));
    N15->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    N15->setEnabled(false);

    N12 = MainMenu1->addAction(QStringLiteral("Выход"));
    N12->setObjectName(QStringLiteral("N12"));

    connect(N11, &QAction::triggered, this, [this] { N11Click(); });
    connect(N12, &QAction::triggered, this, [this] { N12Click(); });
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    connect(N7, &QAction::triggered, this, [this] { N7Click(); });
}

void TForm1::createControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(640, 402);
    setCentralWidget(client);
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
    SGrid->setColumnWidths({77, 63, 77, 58, 96, 100});
    SGrid->setDefaultRowHeight(18);
    SGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    SGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    SGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    SGrid->setFocusPolicy(Qt::StrongFocus);

    WorkLB = new QListWidget(client);
    WorkLB->setObjectName(QStringLiteral("WorkLB"));
    WorkLB->setAccessibleName(QStringLiteral("Список выбора"));
    WorkLB->setGeometry(496, 0, 137, 393);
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
    SGridItogs->setFocusPolicy(Qt::ClickFocus);

    ST1 = new QLabel(client);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->setGeometry(8, 368, 481, 24);
    ST1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ST1->setAutoFillBackground(true);
    ST1->setFont(DialogFont(16));
    ST1->setStyleSheet(QStringLiteral("background-color: white; color: navy;"));

    for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton2, SpeedButton1, btnExport1,
                                                        SGrid, WorkLB, SGridItogs, ST1})
        w->hide();
    setTabOrder(SGrid, WorkLB);
}

void TForm1::FormCreate()
{
    RunAction([this] {
        // Numbers are shown and read with a point, whatever the user's regional settings say.
        std::setlocale(LC_NUMERIC, "C");
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator);
        QLocale::setDefault(c);

        BuildTablePaths(QCoreApplication::applicationDirPath());
        SetupItemGridHeader();
        LBNum.clear();
        LoadSpeciesList(LBPorods);
        WorkLB->clear();
        WorkLB->addItems(LBPorods.items);
        ReturnFocusToGrid = false;
        for (int n = 1; n <= 100; ++n)
            LBNum.append(FormatInteger(n, 6));
    });
}

void TForm1::SetupItemGridHeader()
{
    SGrid->setRowCount(1);
    const QString headings[] = {QStringLiteral("Порода"),
                                QStringLiteral("Длина, м."),
                                QStringLiteral("Диаметр, см."),
                                QStringLiteral("Кол-во, ед."),
                                QStringLiteral("Объём ед., м.куб."),
                                QStringLiteral("Объём всех, м.куб.")};
    for (int c = 0; c < 6; ++c)
        SGrid->setCell(c, 0, headings[c]);
}

void TForm1::N11Click()
{
    RunAction([this] { AboutBox->exec(); });
}

void TForm1::N12Click()
{
    close();
}

void TForm1::N6Click()
{
    // Whatever ends the showing of a board dialog is dropped without a message.
    try {
        Doski->exec();
    } catch (...) {
    }
}

void TForm1::N7Click()
{
    try {
        Doski1->exec();
    } catch (...) {
    }
}
