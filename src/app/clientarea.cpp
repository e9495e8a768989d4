/*
 * Creates the widgets of the main window's work area at fixed pixel positions and hands back
 * pointers to them. Every widget is a child of the given client, directly or through another
 * label, so the client deletes them and the pointers last no longer than it does. The two grids
 * show the models the caller passes in. No signals are connected here: what the buttons, grids and
 * list do is left to the holder of the returned pointers.
 */
#include "clientarea.h"

#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

#include "picklist.h"
#include "pictures.h"
#include "stringgrid.h"
#include "widgets/windowplace.h"

namespace {

// Makes one 25-pixel button of the top strip; the name must be Latin-1, and the tip also serves as
// the accessible name, since the button shows only an icon.
QToolButton *pictureButton(QWidget *parent, const char *name, const QString &tip, const QIcon &icon,
                           int left)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 0, 25, 25);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, for instance in the grid whose row the
    // button acts on.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

} // namespace

ClientArea BuildClientArea(QWidget *client, QAbstractItemModel *items, QAbstractItemModel *totals)
{
    ClientArea a;
    a.deleteRowButton = pictureButton(client, "SpeedButton2",
                                      QStringLiteral("Удалить текущую строку"), DeleteRowIcon(), 8);
    // Starts disabled, and nothing here enables it again; the caller does that.
    a.deleteRowButton->setEnabled(false);
    a.insertRowButton = pictureButton(client, "SpeedButton1",
                                      QStringLiteral("Вставить новую строку"), InsertRowIcon(), 32);
    a.exportButton =
        pictureButton(client, "btnExport1", QStringLiteral("Экспорт в Excel"), ExportIcon(), 56);

    a.materialLabel = new QLabel(client);
    a.materialLabel->setObjectName(QStringLiteral("Label1"));
    a.materialLabel->move(91, 4);
    a.materialLabel->setFont(DialogFont(13));
    a.materialLabel->setStyleSheet(QStringLiteral("color: green;"));

    a.itemGrid = new StringGrid(items, client);
    a.itemGrid->setObjectName(QStringLiteral("SGrid"));
    a.itemGrid->setAccessibleName(QStringLiteral("Таблица лесоматериалов"));
    a.itemGrid->setGeometry(8, 24, 481, 201);
    a.itemGrid->setColumnWidths({77, 63, 77, 58, 96, 100});
    a.itemGrid->setDefaultRowHeight(18);
    a.itemGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    a.itemGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    a.itemGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    a.itemGrid->setFocusPolicy(Qt::StrongFocus);

    a.pickList = new PickList(client);
    a.pickList->setObjectName(QStringLiteral("WorkLB"));
    a.pickList->setAccessibleName(QStringLiteral("Список выбора"));
    a.pickList->setGeometry(496, 0, 137, 393);
    // The view measures one item and takes the rest to be the same, which holds because the style
    // below gives each item the same height.
    a.pickList->setUniformItemSizes(true);
    a.pickList->setStyleSheet(QStringLiteral("QListWidget::item { height: 13px; padding: 0px; }"));
    a.pickList->setFocusPolicy(Qt::StrongFocus);

    a.totalsGrid = new StringGrid(totals, client);
    a.totalsGrid->setObjectName(QStringLiteral("SGridItogs"));
    a.totalsGrid->setAccessibleName(QStringLiteral("Итоги по породам"));
    // The blocks are stacked by hand with gaps of 7: the item grid ends at 24 + 201 = 225 and this
    // one starts at 232, ends at 361, and the grand total follows at 368. A change of one height
    // means moving what lies below.
    a.totalsGrid->setGeometry(8, 232, 481, 129);
    a.totalsGrid->setColumnWidths({243, 142, 90});
    a.totalsGrid->setDefaultRowHeight(18);
    a.totalsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    a.totalsGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    a.totalsGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    a.totalsGrid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: olive; color: black;"
                       " border: 1px solid #5a5a00; padding-left: 2px; }"));
    // Tab passes over the totals; only a click gives them the focus.
    a.totalsGrid->setFocusPolicy(Qt::ClickFocus);

    a.grandTotalLabel = new QLabel(client);
    a.grandTotalLabel->setObjectName(QStringLiteral("ST1"));
    a.grandTotalLabel->setGeometry(8, 368, 481, 24);
    a.grandTotalLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    a.grandTotalLabel->setAutoFillBackground(true);
    a.grandTotalLabel->setFont(DialogFont(16));
    a.grandTotalLabel->setStyleSheet(QStringLiteral("background-color: white; color: navy;"));
    // The lot's pieces at the right end of the grand total's line, which keeps its own text.
    a.lotPiecesLabel = new QLabel(a.grandTotalLabel);
    a.lotPiecesLabel->setObjectName(QStringLiteral("LotPiecesLabel"));
    // Taken once from the parent's geometry and frame, so both must be set before this line, and a
    // later resize of the parent does not carry over. The 6 pixels keep the number off the frame.
    a.lotPiecesLabel->setGeometry(a.grandTotalLabel->contentsRect().adjusted(0, 0, -6, 0));
    a.lotPiecesLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    a.lotPiecesLabel->setFont(DialogFont(14));
    // The parent's style has no selector and so reaches its children too; without a transparent
    // background this label would paint white over the grand total's text.
    a.lotPiecesLabel->setStyleSheet(QStringLiteral("background: transparent; color: navy;"));
    return a;
}
