#include "worktable.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QScopedValueRollback>

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "itemmodels.h"
#include "tables/lookup.h"
#include "tables/tablecheck.h"
#include "tables/tablerow.h"
#include "worktablecommands.h"

WorkTable::WorkTable(TableFolder folder, MessageBoxes &boxes, QObject *parent)
    : QObject(parent), boxes_(boxes), contents_(recorder_, this),
      cursor_(std::move(folder), boxes, contents_)
{
    contents_.beforeRowsGo = [this](int at, int count) { leaveRows(at, count); };
    clock_ = [] { return QDateTime::currentSecsSinceEpoch(); };
}

WorkTable::~WorkTable() = default;

void WorkTable::loadSpecies()
{
    cursor_.lists().loadSpecies();
    contents_.setSpecies(cursor_.lists().species().items);
}

// ---- Row changes ----

bool WorkTable::beginCommand(QString label)
{
    return recorder_.begin(std::move(label), cursor_.col(), contents_.generation(),
                           contents_.startingRow());
}

void WorkTable::endCommand(bool outer, quint64 generationBefore)
{
    if (!outer)
        return;
    // The logs that no longer fit their rows go in the same step; should that fail, the step
    // still ends, so that the next command records one of its own.
    std::exception_ptr fault;
    try {
        contents_.fitLogsToRows(recorder_.step());
    } catch (...) {
        fault = std::current_exception();
    }
    const bool stepped = recorder_.end(contents_.generation(), contents_.startingRow());
    if (contents_.generation() != generationBefore) {
        tellCanDeleteRow();
        emit changed();
    }
    if (stepped)
        emit historyChanged();
    if (fault)
        std::rethrow_exception(fault);
}

void WorkTable::tellCanDeleteRow()
{
    if (!materialStarting_ && canDeleteRow() != canDeleteRowTold_) {
        canDeleteRowTold_ = canDeleteRow();
        emit canDeleteRowChanged(canDeleteRowTold_);
    }
}

void WorkTable::leaveRows(int at, int count)
{
    if (cursor_.row() > at && cursor_.row() <= at + count) {
        const int place = at > 0 ? at : (at + count < rowCount() ? 1 : 0);
        emit currentCellMoved(cursor_.col(), place);
        cursor_.place(cursor_.col(), place);
    }
}

void WorkTable::setCellText(int col, int row, const QString &text)
{
    runCommand(QStringLiteral("правка строки %1").arg(row), [&] {
        if (col != SpeciesCol && col != LengthCol)
            contents_.setStartingRow(false);
        contents_.editRow(row, [&](ItemRow &values) { SetItemRowText(values, col, text); });
    });
}

void WorkTable::setDetails(const LotDetails &details)
{
    if (details == contents_.details())
        return;
    runCommand(QStringLiteral("реквизиты партии"), [&] { contents_.changeDetails(details); });
}

void WorkTable::resizeRows(int count)
{
    const int old = rowCount();
    if (count > old) {
        contents_.insertRows(old, QList<ItemRow>(count - old));
    } else if (count < old) {
        contents_.removeRows(count, old - count);
    }
}

void WorkTable::fillRowFromFirstItems(int row)
{
    contents_.editRow(row, [&](ItemRow &values) {
        SetItemRowText(values, SpeciesCol, cursor_.lists().species().at(0));
        SetItemRowText(values, LengthCol, cursor_.lists().lengths().at(0));
        SetItemRowText(values, DiameterCol, cursor_.lists().diameters().at(0));
        SetItemRowText(values, CountCol, cursor_.lists().counts().at(0));
    });
}

void WorkTable::lookUpRow(int row)
{
    contents_.editRow(row, [&](ItemRow &values) {
        LookupRowVolume(tablePath(), values, cursor_.lookupCategory());
    });
}

void WorkTable::refreshTotals()
{
    contents_.refreshTotals();
    emit totalsChanged();
}

// ---- Materials ----

void WorkTable::startMaterial(Material material)
{
    const QScopedValueRollback starting(materialStarting_, true); // outlives the command
    runCommand(QStringLiteral("новая таблица «%1»").arg(MaterialName(material)), [&] {
        Replacement replacement(*this);
        const quint64 before = contents_.generation();
        const bool whips = material == Material::Whips;
        cursor_.lists().setMaterial(material);
        // A table started anew is a new lot, with no file of its own yet, even when its tables
        // failed half-way.
        const auto started = [&] {
            if (contents_.generation() != before) {
                contents_.setMaterial(material);
                contents_.setDetails({});
                contents_.replaceLogs({});
                emit newLotStarted();
            }
        };
        try {
            startTable();
            if (whips)
                initWhipsTable();
        } catch (...) {
            started();
            throw;
        }
        started();
        contents_.setStartingRow(true);
    });
}

void WorkTable::startTable()
{
    contents_.setExists(true);
    // A new material: its tables are checked once.
    cursor_.lists().warnAboutTableFaults();

    // One row is kept; the current cell goes to its first column, each move selecting its cell
    // as a move in the grid does.
    if (rowCount() < 1)
        resizeRows(1);
    if (cursor_.row() > 1)
        moveCurrent(cursor_.col(), 1);
    resizeRows(1);
    if (cursor_.row() != 1)
        moveCurrent(cursor_.col(), 1);
    if (cursor_.col() != SpeciesCol)
        moveCurrent(SpeciesCol, 1);
    contents_.editRow(1, [](ItemRow &values) { values.category = 0; });
    if (whips())
        return;

    cursor_.lists().loadTableLists();
    fillRowFromFirstItems(1);
    lookUpRow(1);
    refreshTotals();
}

void WorkTable::initWhipsTable()
{
    cursor_.lists().loadFirstWhipsSpecies();
    fillRowFromFirstItems(1);
    cursor_.setCategoryNumber(1);
    contents_.editRow(1, [](ItemRow &values) { values.category = 1; });
    lookUpRow(1);
    refreshTotals();
}

// ---- The current cell and the picks ----

void WorkTable::selectCell(int col, int row)
{
    cursor_.select(col, row);
}

void WorkTable::moveCurrent(int col, int row)
{
    // The cell becomes current even when its lists fail: the grid has moved all the same.
    const auto moved = [&] {
        cursor_.place(col, row);
        emit currentCellMoved(col, row);
    };
    try {
        selectCell(col, row);
    } catch (...) {
        moved();
        throw;
    }
    moved();
}

void WorkTable::pick(int index)
{
    const int c = cursor_.col();
    const int r = cursor_.row();
    const TextList *list = listOf(c);
    if (r < 1 || r > rowCount() || index < 0 || !list || index >= list->count())
        return;
    const QString t = list->at(index);
    runCommand(QStringLiteral("«%1» в строке %2").arg(t.trimmed()).arg(r), [&] {
        // A diameter or a count picked makes the row the lot's, even when the pick changed nothing;
        // a species or a length is what the tally takes from the current row, and keeps it a
        // starting row.
        if (c != SpeciesCol && c != LengthCol)
            contents_.setStartingRow(false);

        if (whips()) {
            if (c == DiameterCol && hasCategoryTable()) {
                cursor_.setCategoryNumber(1);
                cursor_.lists().loadCategoryLengths(speciesIndexOf(cell(SpeciesCol, r)) + 1, t);
                contents_.editRow(r, [&](ItemRow &values) {
                    SetItemRowText(values, LengthCol, lengths().at(0));
                });
            }
            if (c == LengthCol && hasCategoryTable())
                cursor_.setCategoryNumber(index + 1);
            if (c == SpeciesCol) {
                if (!cursor_.loadWhipsSpecies(index + 1, std::nullopt))
                    throw ActionAborted();
                fillRowFromFirstItems(r); // the species itself is the pick, written below
                cursor_.setCategoryNumber(1);
            }
        }
        contents_.editRow(r, [&](ItemRow &values) {
            SetItemRowText(values, c, t);
            if (whips())
                values.category = hasCategoryTable() ? cursor_.categoryNumber() : 0;
        });
        lookUpRow(r);
        refreshTotals();
    });
}

void WorkTable::setCount(int count)
{
    const int r = cursor_.row();
    if (r < 1 || r > rowCount() || count < 1 || count > MaxLotCount)
        return;
    runCommand(QStringLiteral("количество %1 в строке %2").arg(count).arg(r), [&] {
        contents_.setStartingRow(false);
        contents_.editRow(r, [&](ItemRow &values) { values.count = count; });
        lookUpRow(r);
        refreshTotals();
    });
}

// ---- Rows ----

void WorkTable::insertRow()
{
    // Before the first material there is no table to grow.
    if (!hasTable())
        return;
    runCommand(QStringLiteral("новая строка"), [&] {
        contents_.setStartingRow(false);
        const int last = rowCount();
        const QList<ItemRow> copy{contents_.lotRows().value(last - 1)};
        contents_.insertRows(last, copy);
        refreshTotals();
    });
}

void WorkTable::arrowDown()
{
    if (cursor_.row() == rowCount())
        insertRow();
}

void WorkTable::deleteRow()
{
    const int count = rowCount();
    if (!hasTable() || count <= 1)
        return;
    const int current = cursor_.row();
    if (current < 1 || current > count)
        return;
    runCommand(QStringLiteral("удаление строки %1").arg(current), [&] {
        // Dropping the last row moves the current cell up and selects it; should that selection
        // fail, the row is gone all the same and the totals must not count it.
        std::exception_ptr selectionError;
        if (current == count) {
            try {
                moveCurrent(cursor_.col(), count - 1);
            } catch (...) {
                selectionError = std::current_exception();
            }
        }
        // The rows below move up one place; to the views the last row goes.
        contents_.removeRowMovingUp(current - 1);

        refreshTotals();
        if (selectionError)
            std::rethrow_exception(selectionError);
        // The row below took the current cell's place: the lists must follow its species.
        if (current < count)
            moveCurrent(cursor_.col(), cursor_.row());
    });
}

// ---- Lots ----

LotRecount WorkTable::setLot(Lot lot)
{
    // What the tables must know is asked before anything on screen changes; the material's
    // lists are then loaded as its command loads them, without the question: the lot replaces
    // the table.
    LotRecount recount = cursor_.lists().openLot(lot);
    if (!recount.taken())
        return recount;
    return runCommand(QStringLiteral("открытие партии"), [&] {
        Replacement replacement(*this);
        contents_.setStartingRow(false);
        contents_.setExists(true);
        contents_.setMaterial(lot.material);
        contents_.replaceRows(std::move(lot.rows), species().items);
        contents_.replaceLogs(std::move(lot.logs));
        contents_.setDetails(lot.details);
        // The first cell becomes current as a click on it would make it, lists and all.
        cursor_.place(0, 0);
        RunAction(boxes_, [&] { moveCurrent(SpeciesCol, 1); });
        RunAction(boxes_, [&] { refreshTotals(); });
        return recount;
    });
}

// ---- Undo ----

void WorkTable::applyState(const TableState &state)
{
    if (cursor_.row() > 0) {
        emit currentCellMoved(cursor_.col(), 0);
        cursor_.place(cursor_.col(), 0);
    }
    contents_.restore(state, species().items);
    if (material() != state.material) {
        contents_.setMaterial(state.material);
        if (state.material)
            RunAction(boxes_, [&] { cursor_.lists().loadMaterial(*state.material); });
    }
    emit lotReplacedByHistory();
}

int WorkTable::apply(const TableChange &change, bool forward)
{
    if (const auto *replaced = std::get_if<TableReplaced>(&change)) {
        applyState(forward ? replaced->after : replaced->before);
        return 1;
    }
    return contents_.apply(change, forward);
}

QString WorkTable::undo()
{
    return stepThroughHistory(false);
}

QString WorkTable::redo()
{
    return stepThroughHistory(true);
}

QString WorkTable::stepThroughHistory(bool forward)
{
    const std::optional<UndoRecorder::Moved> moved = recorder_.step(
        forward, [this](const TableChange &change, bool ahead) { return apply(change, ahead); });
    if (!moved)
        return QString();
    contents_.setGeneration(moved->generation);
    contents_.setStartingRow(moved->startingRow);
    finishHistoryMove(moved->col, moved->row);
    return moved->label;
}

void WorkTable::undoTo(quint64 mark)
{
    if (!recorder_.history().hasStepsSince(mark))
        return;
    recorder_.joinStepsSince(mark);
    undo();
    recorder_.dropLastRedo();
    emit historyChanged();
}

void WorkTable::joinStepsSince(quint64 mark)
{
    recorder_.joinStepsSince(mark);
}

void WorkTable::finishHistoryMove(int col, int row)
{
    RunAction(boxes_, [&] { refreshTotals(); });
    // The cell the step changed becomes current, its lists and category following it; a step
    // that changed no row (the details of the lot) leaves the current one.
    if (row == 0)
        row = cursor_.row();
    row = std::clamp(row, 1, std::max(rowCount(), 1));
    if (rowCount() > 0)
        RunAction(boxes_, [&] { moveCurrent(col, row); });
    tellCanDeleteRow();
    emit changed();
    emit historyChanged();
}
