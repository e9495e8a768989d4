/*
 * Shows the logs of a TallyLogsModel in a table and turns keys, buttons and a double click into
 * two requests, onRemove and onGoToRow, which the owner sets. The dialog changes no log itself:
 * remove() hands over positions and tells from the model's row count whether anything was taken.
 * The owner reports back through showOutcome(). The table's selection model is the shared state:
 * it enables the buttons, decides what remove() takes, and is emptied when the dialog is hidden.
 */
#include "journaldialog.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "widgets/messagelabel.h"
#include "worktable/itemmodels.h"

JournalDialog::JournalDialog(TallyLogsModel *model, QWidget *parent)
    : QDialog(parent), model_(model)
{
    setObjectName(QStringLiteral("JournalDialog"));
    refusalSound = [] { QApplication::beep(); };
    setWindowTitle(QStringLiteral("Журнал пересчёта"));
    setModal(false);
    resize(600, 420);

    logGrid = new QTableView(this);
    logGrid->setObjectName(QStringLiteral("JournalGrid"));
    logGrid->setAccessibleName(QStringLiteral("Журнал пересчёта"));
    // setModel() also creates the selection model that the connections below listen to, so it has
    // to come first. A model set later would bring another selection model, and the buttons would
    // no longer follow it.
    logGrid->setModel(model);
    logGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    logGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    logGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons instead of walking from cell to cell.
    logGrid->setTabKeyNavigation(false);
    logGrid->verticalHeader()->setDefaultSectionSize(20);
    logGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    logGrid->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {150, 110, 80, 110};
    for (int c = 0; c < 4; ++c)
        logGrid->setColumnWidth(c, widths[c]);
    logGrid->installEventFilter(this);

    messageLabel = new MessageLabel(this);
    messageLabel->setObjectName(QStringLiteral("JournalMessage"));
    messageLabel->setAccessibleDescription(QStringLiteral("Итог"));
    messageLabel->setSpoken(true);

    removeButton = new QPushButton(QStringLiteral("&Убрать"), this);
    removeButton->setObjectName(QStringLiteral("JournalRemove"));
    removeButton->setToolTip(QStringLiteral("Убрать выбранные записи из партии (Delete)"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them. Here Enter belongs to the table, where it goes to the log's row.
    removeButton->setAutoDefault(false);
    goToRowButton = new QPushButton(QStringLiteral("К &строке"), this);
    goToRowButton->setObjectName(QStringLiteral("JournalGoToRow"));
    goToRowButton->setToolTip(QStringLiteral("Сделать строку записи текущей (Enter)"));
    goToRowButton->setAutoDefault(false);
    auto *closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("JournalClose"));
    closeButton->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(messageLabel, 1);
    buttons->addWidget(removeButton);
    buttons->addWidget(goToRowButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(logGrid, 1);
    layout->addLayout(buttons);

    connect(removeButton, &QPushButton::clicked, this, &JournalDialog::remove);
    connect(goToRowButton, &QPushButton::clicked, this, &JournalDialog::goToRow);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(logGrid, &QTableView::doubleClicked, this, &JournalDialog::goToRow);
    // The buttons follow whether there is a log to act on.
    const auto follow = [this] {
        // The two buttons ask different things: removing needs a selected row, going to a row
        // needs only a current one, which can exist without a selection.
        const bool any = !logGrid->selectionModel()->selectedRows().isEmpty();
        removeButton->setEnabled(any);
        goToRowButton->setEnabled(logGrid->currentIndex().isValid());
    };
    connect(logGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
    connect(logGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, follow);
    // A selection model emits no signal of its own when its model is reset, so without this
    // connection the buttons would stay enabled over an emptied table.
    connect(model, &QAbstractItemModel::modelReset, this, follow);
    connect(model, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(model, &QAbstractItemModel::rowsInserted, this, &JournalDialog::showCount);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &JournalDialog::showCount);
    connect(model, &QAbstractItemModel::modelReset, this, &JournalDialog::showCount);
    follow();
    showCount();
}

void JournalDialog::showCount()
{
    setWindowTitle(QStringLiteral("Журнал пересчёта: записей %1").arg(model_->rowCount()));
}

bool JournalDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A screen reader reads a table's current row when the current cell changes while the table
    // has the focus; the journal is put on its newest log before its window has it. So the
    // current log is placed again once the table's own focus has been told, and is read.
    if (watched == logGrid && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &JournalDialog::placeCurrentLogAgain, Qt::QueuedConnection);
    // Both keys are handled before the table sees them, and returning true keeps them from it.
    // Key_Enter is the one on the numeric keypad.
    if (watched == logGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete) {
            remove();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            goToRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void JournalDialog::placeCurrentLogAgain()
{
    const QModelIndex current = logGrid->currentIndex();
    if (!current.isValid() || !logGrid->hasFocus())
        return;
    // Setting the index that is already current emits nothing, so the current index is emptied
    // first and then put back. NoUpdate leaves the selected rows as they are through both steps.
    logGrid->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    logGrid->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

void JournalDialog::remove()
{
    // Only what the user sees selected: a log scrolled out of view is never taken unseen.
    const QRect view = logGrid->viewport()->rect();
    QList<int> rows;
    for (const QModelIndex &index : logGrid->selectionModel()->selectedRows())
        if (view.intersects(logGrid->visualRect(index)))
            rows.append(index.row());
    // Without a handler nothing happens, not even the message about an empty choice.
    if (!onRemove)
        return;
    if (rows.isEmpty()) {
        showOutcome(false, QStringLiteral("Выберите запись в журнале"));
        return;
    }
    // selectedRows() promises no order. Sorted, the positions go out in the order of the table,
    // and rows.front() is the topmost row taken, which is needed below.
    std::sort(rows.begin(), rows.end());
    QList<qsizetype> positions;
    for (int row : std::as_const(rows))
        positions.append(model_->positionOf(row));
    // onRemove returns nothing, so the row count before and after the call is the only sign that
    // logs were taken.
    const int count = model_->rowCount();
    onRemove(positions);
    if (model_->rowCount() == count)
        return; // refused or not confirmed: the selection stays
    // The log that took the place of the first one taken becomes current, as in a list after a
    // deletion.
    if (model_->rowCount() > 0) {
        // With 10 logs, taking rows 2 and 3 leaves 8, and min(2, 7) makes row 2 current. Taking
        // rows 8 and 9 also leaves 8, and min(8, 7) gives row 7, the new last one.
        const QModelIndex next = model_->index(std::min(rows.front(), model_->rowCount() - 1), 0);
        logGrid->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        logGrid->scrollTo(next);
    }
}

void JournalDialog::showNewest()
{
    // Clearing drops the current index too, so the newest log is announced as a change even if it
    // was current before. In an empty journal nothing stays selected.
    logGrid->selectionModel()->clear();
    if (model_->rowCount() == 0)
        return;
    const QModelIndex newest = model_->index(0, 0);
    logGrid->selectionModel()->setCurrentIndex(newest, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    logGrid->scrollTo(newest);
}

void JournalDialog::hideEvent(QHideEvent *event)
{
    // What was selected stays behind when the journal is closed (not when its window is only
    // minimised): it opens anew on the newest log.
    if (!event->spontaneous()) {
        logGrid->selectionModel()->clear();
        messageLabel->setMessage({});
    }
    QDialog::hideEvent(event);
}

void JournalDialog::goToRow()
{
    // Acts on the current log, not on the selection: with five rows selected, one position is
    // sent.
    if (logGrid->currentIndex().isValid() && onGoToRow)
        onGoToRow(model_->positionOf(logGrid->currentIndex().row()));
}

void JournalDialog::showOutcome(bool taken, const QString &message)
{
    // An empty refusalSound keeps a refusal silent; the message is shown either way.
    messageLabel->setMessage(message);
    if (!taken && refusalSound)
        refusalSound();
}

void JournalDialog::openAtNewest()
{
    // The log is chosen before the window is shown. The focus given last reaches eventFilter(),
    // which has the current log placed once more so that it is read aloud. raise() and
    // activateWindow() matter when the journal is already open behind another window.
    showNewest();
    show();
    raise();
    activateWindow();
    logGrid->setFocus();
}
