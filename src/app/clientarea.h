#pragma once
// The main window's client area under the menu: the row buttons and the report's, the
// material's name, the grid of rows and the pick list beside it, the totals by species and the
// grand total's line with the lot's pieces; each named as tests and a screen reader find it, in
// its place as the window has always laid them out. The window shows and wires them.

class PickList;
class QAbstractItemModel;
class QLabel;
class QToolButton;
class QWidget;
class StringGrid;

struct ClientArea {
    QToolButton *deleteRowButton = nullptr;
    QToolButton *insertRowButton = nullptr;
    QToolButton *exportButton = nullptr;
    QLabel *materialLabel = nullptr;
    StringGrid *itemGrid = nullptr;
    PickList *pickList = nullptr;
    StringGrid *totalsGrid = nullptr;
    QLabel *grandTotalLabel = nullptr;
    QLabel *lotPiecesLabel = nullptr; // on the grand total's line, at its right end
};

/// Makes the controls in the client area, showing the rows and the totals of the models.
ClientArea BuildClientArea(QWidget *client, QAbstractItemModel *items, QAbstractItemModel *totals);
