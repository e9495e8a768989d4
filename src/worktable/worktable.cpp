#include "worktable.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <QFileInfo>
#include <QHash>

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "itemmodels.h"
#include "tables/lookup.h"
#include "tables/tablecheck.h"
#include "tables/tablerow.h"
#include "worktablecommands.h"

namespace {

// Whether two volume texts say the same: equal numbers however written ("1.15" as a spreadsheet
// saves "      1.1500"), else the same text.
bool sameVolume(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const std::optional<double> x = DecimalValue(a);
    return x && x == DecimalValue(b);
}

} // namespace

WorkTable::WorkTable(TableFolder folder, MessageBoxes &boxes, QObject *parent)
    : QObject(parent), folder_(std::move(folder)), boxes_(boxes), notices_(boxes),
      itemModel_(new ItemRowsModel(rows_, this)), totalsModel_(new TotalLinesModel(totals_, this))
{
}

WorkTable::~WorkTable() = default;

QAbstractItemModel *WorkTable::itemModel() const
{
    return itemModel_;
}

QAbstractItemModel *WorkTable::totalsModel() const
{
    return totalsModel_;
}

void WorkTable::loadSpecies()
{
    counts_.clear();
    LoadSpeciesList(folder_.speciesListPath(), species_);
    sums_.reset(species_.items);
    for (int n = 1; n <= 100; ++n)
        counts_.append(FormatInteger(n, 6));
}

const TextList *WorkTable::listOf(int col) const
{
    switch (col) {
    case SpeciesCol:
        return &species_;
    case LengthCol:
        return &lengths_;
    case DiameterCol:
        return &diameters_;
    case CountCol:
        return &counts_;
    default:
        return nullptr;
    }
}

Lot WorkTable::lot() const
{
    Lot lot;
    lot.material = material_.value_or(Material::Roundwood);
    lot.rows = rows_;
    lot.categories = categories_;
    lot.details = details_;
    return lot;
}

int WorkTable::speciesIndexOf(const QString &name) const
{
    const qsizetype index = species_.items.lastIndexOf(name);
    return index < 0 ? 0 : static_cast<int>(index);
}

// ---- Row changes ----

void WorkTable::touch()
{
    generation_ = ++lastGeneration_;
}

void WorkTable::record(TableChange change)
{
    if (recording_ && !replacing_)
        recording_->changes.push_back(std::move(change));
}

TableState WorkTable::state() const
{
    return {rows_, categories_, material_, tableExists_, details_};
}

void WorkTable::insertRowsAt(int at, const QList<QStringList> &rows)
{
    itemModel_->beginInsertRows({}, at, at + static_cast<int>(rows.size()) - 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows_.insert(at + i, rows[i]);
        sums_.add(rows[i]);
    }
    itemModel_->endInsertRows();
}

void WorkTable::insertCategoriesAt(int at, const QList<int> &categories)
{
    // Categories may be fewer than the rows; the missing ones are 0.
    if (categories_.size() < at)
        categories_.resize(at);
    for (qsizetype i = 0; i < categories.size(); ++i)
        categories_.insert(at + i, categories[i]);
}

void WorkTable::removeRowsAt(int at, int count)
{
    // The current cell leaves the rows that go first, so that the views never move it themselves.
    if (currentRow_ > at && currentRow_ <= at + count) {
        const int place = at > 0 ? at : (at + count < rowCount() ? 1 : 0);
        emit currentCellMoved(currentCol_, place);
        currentRow_ = place;
    }
    itemModel_->beginRemoveRows({}, at, at + count - 1);
    for (int r = at; r < at + count; ++r)
        sums_.remove(rows_[r]);
    rows_.remove(at, count);
    itemModel_->endRemoveRows();
}

void WorkTable::setCellText(int col, int row, const QString &text)
{
    Command command(*this);
    editRow(row, [&](QStringList &texts) { texts[col] = text; });
}

void WorkTable::setDetails(const LotDetails &details)
{
    if (details == details_)
        return;
    Command command(*this);
    record(DetailsChanged{details_, details});
    details_ = details;
    touch();
}

void WorkTable::resizeRows(int count)
{
    const int old = rowCount();
    if (count > old) {
        insertRowsAt(old,
                     QList<QStringList>(count - old, QStringList(QList<QString>(ItemColumnCount))));
        touch();
        record(RowsInserted{old, rows_.mid(old)});
    } else if (count < old) {
        const QList<QStringList> removed = rows_.mid(count);
        removeRowsAt(count, old - count);
        touch();
        record(RowsRemoved{count, removed});
    }
}

void WorkTable::fillRowFromFirstItems(int row)
{
    editRow(row, [&](QStringList &texts) {
        texts[SpeciesCol] = species_.at(0);
        texts[LengthCol] = lengths_.at(0);
        texts[DiameterCol] = diameters_.at(0);
        texts[CountCol] = counts_.at(0);
    });
}

std::optional<int> WorkTable::lookupCategory() const
{
    if (whips_ && hasCategoryTable_)
        return categoryNumber_;
    return std::nullopt;
}

void WorkTable::lookUpRow(int row)
{
    editRow(row, [&](QStringList &texts) { LookupRowVolume(tablePath_, texts, lookupCategory()); });
}

void WorkTable::refreshTotals()
{
    LotTotals fresh = sums_.totals(rows_);
    const bool sameLines = fresh.lines.size() == totals_.lines.size();
    if (!sameLines)
        totalsModel_->beginResetModel();
    totals_ = std::move(fresh);
    if (sameLines)
        totalsModel_->rowsChanged(0, static_cast<int>(totals_.lines.size()) - 1);
    else
        totalsModel_->endResetModel();
    emit totalsChanged();
}

// ---- Materials ----

void WorkTable::warnAboutTableFaults()
{
    // A new material: its tables are checked once, and their bad keys are told once again.
    notices_.forgetBadKeys();
    const QString volumeTable = whips_ ? QString() : QFileInfo(tablePath_).fileName();
    const QString message = TableFaultsMessage(CheckMaterialTables(folder_.path(), volumeTable));
    if (!message.isEmpty())
        boxes_.plain(message);
}

void WorkTable::startMaterial(Material material)
{
    Command command(*this);
    Replacement replacement(*this);
    const quint64 before = generation_;
    const bool whips = material == Material::Whips;
    whips_ = whips;
    if (!whips)
        tablePath_ = folder_.materialTablePath(material);
    // A table started anew is a new lot, with no file of its own yet, even when its tables
    // failed half-way.
    const auto started = [&] {
        if (generation_ != before) {
            material_ = material;
            details_ = {};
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
    startedGeneration_ = generation_;
}

void WorkTable::startTable()
{
    tableExists_ = true;
    categories_ = {0};
    warnAboutTableFaults();

    // One row is kept; the current cell goes to its first column, each move selecting its cell
    // as a move in the grid does.
    if (rowCount() < 1)
        resizeRows(1);
    if (currentRow_ > 1)
        moveCurrent(currentCol_, 1);
    resizeRows(1);
    if (currentRow_ != 1)
        moveCurrent(currentCol_, 1);
    if (currentCol_ != SpeciesCol)
        moveCurrent(SpeciesCol, 1);
    if (whips_)
        return;

    LoadLengthList(tablePath_, lengths_, notices_);
    LoadDiameterList(tablePath_, diameters_, notices_);
    fillRowFromFirstItems(1);
    lookUpRow(1);
    refreshTotals();
}

void WorkTable::initWhipsTable()
{
    // The species number comes from the selection of the species list, which loading sets to 1.
    const int n = species_.itemIndex;
    LoadDiameterList(folder_.categoryTablePath(n, boxes_), diameters_, notices_);
    LoadCategoryRow(folder_.categoryTablePath(n, boxes_), diameters_.at(0), lengths_, notices_);
    tablePath_ = folder_.volumeTablePath(n, boxes_);
    fillRowFromFirstItems(1);
    hasCategoryTable_ = true;
    categoryNumber_ = 1;
    categories_ = {1};
    lookUpRow(1);
    refreshTotals();
}

// ---- The current cell and the picks ----

bool WorkTable::loadWhipsSpecies(int n, const std::optional<QString> &diameter)
{
    hasCategoryTable_ = HasCategoryTable(n);
    // The table the lists come from; a missing one has been named by the catalogue.
    const QString listTable = hasCategoryTable_ ? folder_.categoryTablePath(n, boxes_)
                                                : folder_.volumeTablePath(n, boxes_);
    if (listTable.isEmpty()) {
        diameters_.clear();
        lengths_.clear();
        // No category can be chosen: the look-up finds no volume rather than another
        // category's, or tells that the volume table is missing too. The catalogue is not asked
        // again, so that one missing table makes one message.
        categoryNumber_ = 0;
        tablePath_ = folder_.filePath(VolumeTableName(n));
        return false;
    }
    LoadDiameterList(listTable, diameters_, notices_);
    if (hasCategoryTable_)
        LoadCategoryRow(folder_.categoryTablePath(n, boxes_), diameter.value_or(diameters_.at(0)),
                        lengths_, notices_);
    else
        LoadLengthList(folder_.volumeTablePath(n, boxes_), lengths_, notices_);
    tablePath_ = folder_.volumeTablePath(n, boxes_);
    return true;
}

void WorkTable::selectCell(int col, int row)
{
    // A row whose species' tables are missing stays reachable with empty lists, so that it can
    // be changed or deleted.
    if (whips_ &&
        loadWhipsSpecies(speciesIndexOf(cell(SpeciesCol, row)) + 1, cell(DiameterCol, row)) &&
        hasCategoryTable_) {
        // The category number follows the row: the one chosen in the row while its length is
        // still the row's; else the position of the row's length among the lengths of its
        // diameter's categories. Two categories may share a length, so the one already chosen
        // stays while its length is the row's.
        const QString length = cell(LengthCol, row);
        const int chosen = categories_.value(row - 1);
        if (chosen > 0 && lengths_.at(chosen - 1) == length) {
            categoryNumber_ = static_cast<uint8_t>(chosen);
        } else if (lengths_.at(categoryNumber_ - 1) != length) {
            const qsizetype k = lengths_.items.indexOf(length);
            if (k >= 0)
                categoryNumber_ = static_cast<uint8_t>(k + 1);
        }
    }
    currentCol_ = col;
    currentRow_ = row;
}

void WorkTable::moveCurrent(int col, int row)
{
    // The cell becomes current even when its lists fail: the grid has moved all the same.
    const auto moved = [&] {
        currentCol_ = col;
        currentRow_ = row;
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
    Command command(*this);
    const int c = currentCol_;
    const int r = currentRow_;
    const TextList *list = listOf(c);
    if (r < 1 || r > rowCount() || index < 0 || !list || index >= list->count())
        return;
    const QString t = list->at(index);
    // A row the user has picked into is the lot's, even when the pick changed nothing.
    startedGeneration_ = ~quint64(0);

    if (whips_) {
        if (c == DiameterCol && hasCategoryTable_) {
            categoryNumber_ = 1;
            LoadCategoryRow(
                folder_.categoryTablePath(speciesIndexOf(cell(SpeciesCol, r)) + 1, boxes_), t,
                lengths_, notices_);
            editRow(r, [&](QStringList &texts) { texts[LengthCol] = lengths_.at(0); });
        }
        if (c == LengthCol && hasCategoryTable_)
            categoryNumber_ = static_cast<uint8_t>(index + 1);
        if (c == SpeciesCol) {
            if (!loadWhipsSpecies(index + 1, std::nullopt))
                throw ActionAborted();
            fillRowFromFirstItems(r); // the species itself is the pick, written below
            categoryNumber_ = 1;
        }
    }
    editRow(r, [&](QStringList &texts) { texts[c] = t; });
    if (whips_ && r - 1 < categories_.size()) {
        const int category = hasCategoryTable_ ? categoryNumber_ : 0;
        if (categories_[r - 1] != category) {
            record(CategoryEdit{r - 1, categories_[r - 1], category});
            categories_[r - 1] = category;
            touch();
        }
    }
    lookUpRow(r);
    refreshTotals();
}

void WorkTable::setCount(int count)
{
    const int r = currentRow_;
    if (r < 1 || r > rowCount() || count < 1 || count > MaxLotCount)
        return;
    Command command(*this);
    startedGeneration_ = ~quint64(0);
    editRow(r, [&](QStringList &texts) { texts[CountCol] = FormatInteger(count, 6); });
    lookUpRow(r);
    refreshTotals();
}

// ---- Rows ----

void WorkTable::insertRow()
{
    // Before the first material there is no table to grow.
    if (!tableExists_)
        return;
    Command command(*this);
    const int last = rowCount();
    const QList<QStringList> copy{rows_.value(last - 1)};
    insertRowsAt(last, copy);
    touch();
    record(RowsInserted{last, copy});
    // The categories may be fewer than the rows (a lot from before categories were kept).
    if (categories_.size() > last) {
        const QList<int> dropped = categories_.mid(last);
        categories_.resize(last);
        record(CategoriesRemoved{last, dropped});
    }
    const QList<int> added{categories_.value(last - 1)};
    insertCategoriesAt(last, added);
    record(CategoriesInserted{last, added});
    refreshTotals();
}

void WorkTable::arrowDown()
{
    if (currentRow_ == rowCount())
        insertRow();
}

void WorkTable::deleteRow()
{
    const int count = rowCount();
    if (!tableExists_ || count <= 1)
        return;
    Command command(*this);
    const int current = currentRow_;
    if (current < 1 || current > count)
        return;

    // Dropping the last row moves the current cell up and selects it; should that selection
    // fail, the row is gone all the same and the totals must not count it.
    std::exception_ptr selectionError;
    if (current == count) {
        try {
            moveCurrent(currentCol_, count - 1);
        } catch (...) {
            selectionError = std::current_exception();
        }
    }
    // The rows below move up one place; to the views the last row goes.
    const QStringList removed = rows_[current - 1];
    itemModel_->beginRemoveRows({}, count - 1, count - 1);
    sums_.remove(removed);
    rows_.removeAt(current - 1);
    itemModel_->endRemoveRows();
    itemModel_->rowsChanged(current - 1, count - 2);
    touch();
    record(RowsRemoved{current - 1, {removed}});
    if (current - 1 < categories_.size()) {
        record(CategoriesRemoved{current - 1, {categories_[current - 1]}});
        categories_.removeAt(current - 1);
    }

    refreshTotals();
    if (selectionError)
        std::rethrow_exception(selectionError);
    // The row below took the current cell's place: the lists must follow its species.
    if (current < count)
        moveCurrent(currentCol_, currentRow_);
}

// ---- Lots ----

namespace {

// A volume a lot file gives for a row the tables cannot look up: "нет", nothing, or a number
// from 0 to `most` cubic metres.
bool volumeFromAFile(const QString &text, double most)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QStringLiteral("нет"))
        return true;
    const std::optional<double> value = DecimalValue(trimmed);
    return value && std::isfinite(*value) && *value >= 0 && *value <= most;
}

} // namespace

LotRecount WorkTable::setLot(Lot lot)
{
    LotRecount recount;
    const auto refuse = [&](int row, const QString &why) {
        recount.refusedRow = row;
        recount.refusal = why;
        return recount;
    };
    // What the tables must know before anything on screen changes.
    for (qsizetype r = 0; r < lot.rows.size(); ++r)
        if (!species_.items.contains(lot.rows[r].value(SpeciesCol)))
            return refuse(static_cast<int>(r) + 1,
                          QStringLiteral("породы «%1» нет в списке пород %2")
                              .arg(lot.rows[r].value(SpeciesCol), folder_.speciesListPath()));
    const bool whips = lot.material == Material::Whips;
    const QString materialTable = folder_.materialTablePath(lot.material);
    if (!whips && !RegularFileExists(materialTable))
        return refuse(0, QStringLiteral("нет таблицы объёмов %1").arg(materialTable));

    Command command(*this);
    Replacement replacement(*this);
    // The volumes are recomputed from the tables now beside the program, each table read once.
    QList<QStringList> &rows = lot.rows;
    QHash<QString, std::shared_ptr<LoadedVolumeTable>> tables;
    QHash<QString, QString> unreadable; // table → why it could not be read
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList &row = rows[r];
        if (row.size() != ItemColumnCount)
            row.resize(ItemColumnCount);
        QString table = materialTable;
        std::optional<int> category;
        if (whips) {
            const int n = speciesIndexOf(row.value(SpeciesCol)) + 1;
            if (HasCategoryTable(n))
                category = static_cast<uint8_t>(lot.categories.value(r));
            table = folder_.filePath(VolumeTableName(n));
        }
        const QString savedUnit = row[UnitVolumeCol];
        const QString savedTotal = row[RowVolumeCol];
        try {
            // A table that could not be read is not tried again for every row.
            if (const auto failed = unreadable.constFind(table); failed != unreadable.cend())
                throw Error(*failed);
            std::shared_ptr<LoadedVolumeTable> &loaded = tables[table];
            if (!loaded) {
                try {
                    loaded = std::make_shared<LoadedVolumeTable>(table);
                } catch (const Error &e) {
                    tables.remove(table);
                    unreadable.insert(table, e.text());
                    throw;
                }
            }
            // A number written otherwise than the table writes it ("4" for "4.0", as a
            // spreadsheet saves it) stands for the table's own text.
            if (!category)
                row[LengthCol] = loaded->lengthAsWritten(row[LengthCol]);
            row[DiameterCol] = loaded->diameterAsWritten(row[DiameterCol]);
            WriteRowVolume(row, loaded->unitVolume(LengthKey(row, category), DiameterKey(row)));
        } catch (const Error &e) {
            // Without its table the row keeps the file's volumes: those must be volumes, or
            // every total of the lot would be a nonsense.
            const double rowMost =
                double(MaxPieceVolume) * std::max(row[CountCol].trimmed().toInt(), 1);
            const auto notAVolume = [&](const QString &what, const QString &text, double most) {
                return refuse(static_cast<int>(r) + 1,
                              QStringLiteral("%1 «%2» не число от 0 до %3 м³, а таблицы для "
                                             "строки нет")
                                  .arg(what, text)
                                  .arg(most, 0, 'f', 0));
            };
            if (!volumeFromAFile(savedUnit, MaxPieceVolume))
                return notAVolume(QStringLiteral("объём единицы"), savedUnit, MaxPieceVolume);
            if (!volumeFromAFile(savedTotal, rowMost))
                return notAVolume(QStringLiteral("объём строки"), savedTotal, rowMost);
            if (recount.firstFailure.isEmpty())
                recount.firstFailure = e.text();
            row[UnitVolumeCol] = savedUnit;
            row[RowVolumeCol] = savedTotal;
        }
        // A row written without its volumes (by hand, or by a script) is only looked up: there
        // is nothing in the file that the tables could contradict.
        const bool volumesWritten = !savedUnit.isEmpty() || !savedTotal.isEmpty();
        if (volumesWritten && (!sameVolume(row[UnitVolumeCol], savedUnit) ||
                               !sameVolume(row[RowVolumeCol], savedTotal)))
            ++recount.changedRows;
    }

    // The material as its command sets it, without the question: the lot replaces the table.
    recount.materialShown = RunAction(boxes_, [&] {
        tableExists_ = true;
        material_ = lot.material;
        whips_ = whips;
        if (!whips)
            tablePath_ = materialTable;
        warnAboutTableFaults();
        loadMaterialLists(lot.material);
    });
    itemModel_->beginResetModel();
    rows_ = rows;
    sums_.reset(species_.items);
    for (const QStringList &row : std::as_const(rows_))
        sums_.add(row);
    itemModel_->endResetModel();
    touch();
    categories_ = lot.categories;
    categories_.resize(rows_.size());
    details_ = lot.details;
    // The first cell becomes current as a click on it would make it, lists and all.
    currentRow_ = 0;
    currentCol_ = 0;
    RunAction(boxes_, [&] { moveCurrent(SpeciesCol, 1); });
    RunAction(boxes_, [&] { refreshTotals(); });
    return recount;
}

void WorkTable::loadMaterialLists(Material material)
{
    whips_ = material == Material::Whips;
    if (whips_)
        return; // the lists follow the current row's species
    tablePath_ = folder_.materialTablePath(material);
    LoadLengthList(tablePath_, lengths_, notices_);
    LoadDiameterList(tablePath_, diameters_, notices_);
}

// ---- Undo ----

void WorkTable::setRowTexts(int row, const QStringList &texts)
{
    sums_.remove(rows_[row - 1]);
    rows_[row - 1] = texts;
    sums_.add(texts);
    itemModel_->rowsChanged(row - 1, row - 1);
}

void WorkTable::applyState(const TableState &state)
{
    if (currentRow_ > 0) {
        emit currentCellMoved(currentCol_, 0);
        currentRow_ = 0;
    }
    itemModel_->beginResetModel();
    rows_ = state.rows;
    sums_.reset(species_.items);
    for (const QStringList &row : std::as_const(rows_))
        sums_.add(row);
    itemModel_->endResetModel();
    categories_ = state.categories;
    details_ = state.details;
    tableExists_ = state.tableExists;
    if (material_ != state.material) {
        material_ = state.material;
        if (material_)
            RunAction(boxes_, [&] { loadMaterialLists(*material_); });
    }
    emit lotReplacedByHistory();
}

int WorkTable::apply(const TableChange &change, bool forward)
{
    return std::visit(
        [&](const auto &c) -> int {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, RowEdit>) {
                setRowTexts(c.row, forward ? c.after : c.before);
                return c.row;
            } else if constexpr (std::is_same_v<C, CategoryEdit>) {
                categories_[c.index] = forward ? c.after : c.before;
                return c.index + 1;
            } else if constexpr (std::is_same_v<C, RowsInserted>) {
                if (forward)
                    insertRowsAt(c.at, c.rows);
                else
                    removeRowsAt(c.at, static_cast<int>(c.rows.size()));
                return forward ? c.at + 1 : c.at;
            } else if constexpr (std::is_same_v<C, RowsRemoved>) {
                if (forward)
                    removeRowsAt(c.at, static_cast<int>(c.rows.size()));
                else
                    insertRowsAt(c.at, c.rows);
                return forward ? c.at : c.at + 1;
            } else if constexpr (std::is_same_v<C, CategoriesReplaced>) {
                categories_ = forward ? c.after : c.before;
                return 0;
            } else if constexpr (std::is_same_v<C, CategoriesInserted>) {
                if (forward)
                    insertCategoriesAt(c.at, c.categories);
                else
                    categories_.remove(c.at, c.categories.size());
                return 0;
            } else if constexpr (std::is_same_v<C, DetailsChanged>) {
                details_ = forward ? c.after : c.before;
                return 0;
            } else if constexpr (std::is_same_v<C, CategoriesRemoved>) {
                if (forward)
                    categories_.remove(c.at, c.categories.size());
                else
                    insertCategoriesAt(c.at, c.categories);
                return 0;
            } else {
                applyState(forward ? c.after : c.before);
                return 1;
            }
        },
        change);
}

void WorkTable::undo()
{
    stepThroughHistory(false);
}

void WorkTable::redo()
{
    stepThroughHistory(true);
}

void WorkTable::stepThroughHistory(bool forward)
{
    std::deque<HistoryStep> &from = forward ? redo_ : undo_;
    std::deque<HistoryStep> &to = forward ? undo_ : redo_;
    if (from.empty())
        return;
    HistoryStep step = std::move(from.back());
    from.pop_back();
    // Taken back in the reverse order they were made.
    int row = 0;
    const qsizetype count = static_cast<qsizetype>(step.changes.size());
    for (qsizetype i = 0; i < count; ++i)
        if (const int changed = apply(step.changes[forward ? i : count - 1 - i], forward);
            changed > 0)
            row = changed;
    generation_ = forward ? step.generationAfter : step.generationBefore;
    const int col = step.col;
    to.push_back(std::move(step));
    finishHistoryMove(col, row);
}

std::size_t WorkTable::firstStepSince(quint64 mark) const
{
    // The steps are in the order of their numbers.
    return static_cast<std::size_t>(
        std::lower_bound(undo_.begin(), undo_.end(), mark,
                         [](const HistoryStep &step, quint64 id) { return step.id < id; }) -
        undo_.begin());
}

void WorkTable::undoTo(quint64 mark)
{
    if (firstStepSince(mark) >= undo_.size())
        return;
    joinStepsSince(mark);
    undo();
    redo_.pop_back();
    emit historyChanged();
}

void WorkTable::joinStepsSince(quint64 mark)
{
    const std::size_t first = firstStepSince(mark);
    if (first + 1 >= undo_.size())
        return;
    const auto from = undo_.begin() + static_cast<std::ptrdiff_t>(first);
    HistoryStep joined = std::move(*from);
    for (auto step = from + 1; step != undo_.end(); ++step) {
        for (TableChange &change : step->changes)
            joined.changes.push_back(std::move(change));
        joined.generationAfter = step->generationAfter;
    }
    undo_.erase(from, undo_.end());
    undo_.push_back(std::move(joined));
}

void WorkTable::finishHistoryMove(int col, int row)
{
    RunAction(boxes_, [&] { refreshTotals(); });
    // The cell the step changed becomes current, its lists and category following it; a step
    // that changed no row (the details of the lot) leaves the current one.
    if (row == 0)
        row = currentRow_;
    row = std::clamp(row, 1, std::max(rowCount(), 1));
    if (rowCount() > 0)
        RunAction(boxes_, [&] { moveCurrent(col, row); });
    emit changed();
    emit historyChanged();
}
