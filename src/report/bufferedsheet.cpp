#include "bufferedsheet.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>

#include "cellvalues.h"
#include "sortorder.h"

namespace {

constexpr int MaxColumns = 64;

// The format of one cell as far as the report sets it; an unset part is what the template's
// row above the table has, since every row of the region descends from it.
struct Format {
    std::array<std::optional<int>, FormatPropertyCount> props; // by FormatProperty
    CellBorders borders;
    std::optional<int> &prop(FormatProperty property)
    {
        return props[static_cast<std::size_t>(property)];
    }
    bool operator==(const Format &) const = default;
};

// A row height the report put (manual), or the one the office chooses.
struct Height {
    bool manual = false;
    int points = 0;
    bool operator==(const Height &) const = default;
};

struct RowState {
    QList<Format> formats;
    Height height;
    bool operator==(const RowState &) const = default;
};

struct Row {
    QList<CellValue> values;
    RowState state;
};

// What a row inserted below `above` becomes in the office: the same cell formats, and the same
// height when that height was put by hand.
RowState inherited(const RowState &above)
{
    RowState state = above;
    if (!above.height.manual)
        state.height = Height{};
    return state;
}

// Cuts the cells that have a key into rectangles of equal keys: runs along each row, merged with
// the same run of the row above. A key that cannot span columns (or rows) stays one cell wide
// (or high). Only the rows listed (in order) can have keys.
template <class Key, class KeyOf, class Widens, class Deepens>
QList<std::pair<Key, CellBlock>> rectangles(const QList<int> &keyedRows, int colCount, int top,
                                            KeyOf keyOf, Widens widens, Deepens deepens)
{
    struct Run {
        int col;
        int cols;
        Key key;
        qsizetype block;
    };
    QList<std::pair<Key, CellBlock>> out;
    QList<Run> above;
    int previous = -2;
    for (const int i : keyedRows) {
        if (i != previous + 1)
            above.clear();
        previous = i;
        QList<Run> here;
        for (int c = 0; c < colCount;) {
            const std::optional<Key> key = keyOf(i, c);
            if (!key) {
                ++c;
                continue;
            }
            int end = c + 1;
            if (widens(*key))
                while (end < colCount && keyOf(i, end) == key)
                    ++end;
            qsizetype block = -1;
            if (deepens(*key))
                for (const Run &run : above)
                    if (run.col == c && run.cols == end - c && run.key == *key)
                        block = run.block;
            if (block >= 0) {
                ++out[block].second.rows;
            } else {
                out.append({*key, CellBlock{top + i, c + 1, 1, end - c}});
                block = out.size() - 1;
            }
            here.append({c, end - c, *key, block});
            c = end;
        }
        above = here;
    }
    return out;
}

} // namespace

struct BufferedWorksheet::Model {
    std::unique_ptr<BlockSheet> office;
    int top = 0;                // sheet row of the region's first row; 0 while there is none
    QList<Row> rows;            // the region as it is to be
    QList<RowState> officeRows; // what the office holds for the region rows it already has
    int cols = 6;
    bool detached = false;   // the model gave up: every call goes straight to the office
    bool valuesSent = false; // the office holds the region's values as the model does

    bool active() const { return !detached && top > 0; }
    int end() const { return top + static_cast<int>(rows.size()); }
    bool inRegion(int row) const { return active() && row >= top && row < end(); }
    bool covers(const CellBlock &b) const
    {
        return inRegion(b.row) && inRegion(b.row + b.rows - 1) && b.col >= 1 &&
               b.col + b.cols - 1 <= MaxColumns;
    }
    bool overlaps(const CellBlock &b) const
    {
        return active() && b.row < end() && b.row + b.rows > top;
    }

    RowState baseline() const { return RowState{QList<Format>(cols), Height{}}; }
    Row blankRow(const RowState &state) const { return Row{QList<CellValue>(cols), state}; }

    void widen(int col)
    {
        if (col <= cols)
            return;
        cols = col;
        valuesSent = false;
        for (Row &row : rows) {
            row.values.resize(cols);
            row.state.formats.resize(cols);
        }
        for (RowState &state : officeRows)
            state.formats.resize(cols);
    }
    Format &format(int row, int col) { return rows[row - top].state.formats[col - 1]; }

    // The office is told whatever the model holds and it does not: the new rows, the values,
    // the formats, the borders and the row heights, each in as few calls as it takes.
    void flush();
    void insertPendingRows();
    void sendValues();
    QList<int> rowsOfChangedFormats() const;
    void sendFormats(const QList<int> &changedRows);
    void sendBorders(const QList<int> &changedRows);
    // The heights put by hand, or those the office is to choose (after the values they fit).
    void sendHeights(bool manual);
    // Sorts the block's rows in the model as the office would, when the office holds none of
    // the region's rows yet; false when it cannot.
    bool sortInModel(const CellBlock &block, const QList<SortKey> &keys);
    TextRanks officeRanks(const QStringList &texts, const CellBlock &scratch);
    // An operation the model does not cover: the office gets it after everything before it.
    template <class Call> void passOn(const CellBlock &touched, Call call)
    {
        const bool stale = overlaps(touched);
        flush();
        call();
        if (stale)
            detached = true; // the office changed region rows behind the model's back
    }

    template <class Set> void formatCells(const CellBlock &b, Set set)
    {
        widen(b.col + b.cols - 1);
        for (int r = b.row; r < b.row + b.rows; ++r)
            for (int c = b.col; c < b.col + b.cols; ++c)
                set(format(r, c), r, c);
    }
    void setProperty(const CellBlock &b, FormatProperty property, int value)
    {
        formatCells(b, [&](Format &f, int, int) { f.prop(property) = value; });
    }
    // One property of one border of the block, on the lines of the cells it falls on.
    void setBorder(const CellBlock &b, int borderIndex, BorderProperty property, int value)
    {
        const int lastRow = b.row + b.rows - 1;
        const int lastCol = b.col + b.cols - 1;
        formatCells(b, [&](Format &f, int r, int c) {
            auto put = [&](BorderLine &line) { line.part(property) = value; };
            switch (borderIndex) {
            case Xl::EdgeLeft:
                if (c == b.col)
                    put(f.borders.left);
                break;
            case Xl::EdgeRight:
                if (c == lastCol)
                    put(f.borders.right);
                break;
            case Xl::EdgeTop:
                if (r == b.row)
                    put(f.borders.top);
                break;
            case Xl::EdgeBottom:
                if (r == lastRow)
                    put(f.borders.bottom);
                break;
            case Xl::InsideVertical:
                if (c > b.col)
                    put(f.borders.left);
                if (c < lastCol)
                    put(f.borders.right);
                break;
            case Xl::InsideHorizontal:
                if (r > b.row)
                    put(f.borders.top);
                if (r < lastRow)
                    put(f.borders.bottom);
                break;
            }
        });
    }
};

void BufferedWorksheet::Model::flush()
{
    if (!active())
        return;
    insertPendingRows();
    // Heights and looks go before the values: the office then lays out rows still empty.
    sendHeights(true);
    const QList<int> changedRows = rowsOfChangedFormats();
    sendFormats(changedRows);
    sendBorders(changedRows);
    if (!valuesSent)
        sendValues();
    sendHeights(false);
    officeRows.clear();
    for (const Row &row : rows)
        officeRows.append(row.state);
}

void BufferedWorksheet::Model::insertPendingRows()
{
    // New rows go in at the top of the region, below the template's row, and take its look.
    const int pending = static_cast<int>(rows.size() - officeRows.size());
    if (pending > 0) {
        office->insertRows(top, pending);
        officeRows.insert(0, pending, baseline());
    }
}

void BufferedWorksheet::Model::sendValues()
{
    QList<QList<CellValue>> values;
    values.reserve(rows.size());
    for (const Row &row : rows)
        values.append(row.values);
    office->setValues(CellBlock{top, 1, static_cast<int>(rows.size()), cols}, values);
    valuesSent = true;
}

bool BufferedWorksheet::Model::sortInModel(const CellBlock &block, const QList<SortKey> &keys)
{
    // The office's rows of the block serve as scratch for ranking the texts: they must be rows
    // it gets now, all alike, and wide enough for two sorts side by side.
    if (!officeRows.isEmpty() || block.cols < 4 || std::ranges::any_of(keys, [&](const SortKey &k) {
            return k.column < 1 || k.column > block.cols;
        }))
        return false;
    QList<QList<CellValue>> cells;
    cells.reserve(block.rows);
    for (int r = block.row; r < block.row + block.rows; ++r)
        cells.append(rows[r - top].values.mid(block.col - 1, block.cols));

    insertPendingRows();
    QList<TextRanks> ranks;
    for (const SortKey &key : keys) {
        const QStringList texts = DistinctTexts(cells, key.column);
        ranks.append(texts.size() < 2
                         ? TextRanks{{texts.value(0), 0}}
                         : officeRanks(texts, CellBlock{block.row, block.col,
                                                        static_cast<int>(texts.size()), 4}));
    }
    const QList<int> order = SortedRowOrder(cells, keys, ranks);
    for (int i = 0; i < block.rows; ++i) {
        QList<CellValue> &values = rows[block.row + i - top].values;
        const QList<CellValue> &sorted = cells[order[i]];
        std::copy(sorted.cbegin(), sorted.cend(), values.begin() + (block.col - 1));
    }
    valuesSent = false;
    return true;
}

// The office sorts the texts twice in the scratch block, each beside its index: as listed, and
// listed backwards; the two orders give the ranks.
TextRanks BufferedWorksheet::Model::officeRanks(const QStringList &texts, const CellBlock &scratch)
{
    const int count = static_cast<int>(texts.size());
    QList<QList<CellValue>> listed;
    for (int i = 0; i < count; ++i) {
        const int back = count - 1 - i;
        listed.append({CellValue::ofText(texts[i]), CellValue::ofNumber(i),
                       CellValue::ofText(texts[back]), CellValue::ofNumber(back)});
    }
    office->setValues(scratch, listed);
    office->sortRows(CellBlock{scratch.row, scratch.col, count, 2}, {{1, true}});
    office->sortRows(CellBlock{scratch.row, scratch.col + 2, count, 2}, {{1, true}});
    const QList<QList<CellValue>> sorted = office->values(scratch);
    QList<int> asListed, backwards;
    for (const QList<CellValue> &row : sorted) {
        asListed.append(static_cast<int>(CellNumber(row.value(1))));
        backwards.append(static_cast<int>(CellNumber(row.value(3))));
    }
    // Whatever the office sent back, each index once.
    QList<int> all(count);
    std::iota(all.begin(), all.end(), 0);
    auto sortedCopy = [](QList<int> l) {
        std::ranges::sort(l);
        return l;
    };
    if (sortedCopy(asListed) != all || sortedCopy(backwards) != all)
        throw Error(QStringLiteral("LibreOffice вернул неверный порядок строк"));
    return RanksFromTwoSorts(texts, asListed, backwards);
}

// The rows whose formats the office does not hold as the model does: the only ones to send.
QList<int> BufferedWorksheet::Model::rowsOfChangedFormats() const
{
    QList<int> changed;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].state.formats != officeRows[i].formats)
            changed.append(static_cast<int>(i));
    return changed;
}

void BufferedWorksheet::Model::sendFormats(const QList<int> &changedRows)
{
    for (int p = 0; p < FormatPropertyCount; ++p) {
        const auto property = static_cast<FormatProperty>(p);
        const auto changed = [&](int i, int c) -> std::optional<int> {
            const std::optional<int> wanted = rows[i].state.formats[c].props[p];
            return wanted != officeRows[i].formats[c].props[p] ? wanted : std::nullopt;
        };
        std::map<int, QList<CellBlock>> byValue;
        for (const auto &[value, block] : rectangles<int>(
                 changedRows, cols, top, changed, [](int) { return true; },
                 [](int) { return true; }))
            byValue[value].append(block);
        for (const auto &[value, blocks] : byValue)
            office->setFormat(blocks, property, value);
    }
}

void BufferedWorksheet::Model::sendBorders(const QList<int> &changedRows)
{
    const auto changedBorders = [&](int i, int c) -> std::optional<CellBorders> {
        const CellBorders &wanted = rows[i].state.formats[c].borders;
        return wanted != officeRows[i].formats[c].borders ? std::optional(wanted) : std::nullopt;
    };
    for (const auto &[lines, block] : rectangles<CellBorders>(
             changedRows, cols, top, changedBorders,
             [](const CellBorders &l) { return l.left == l.right; },
             [](const CellBorders &l) { return l.top == l.bottom; })) {
        const bool complete =
            std::ranges::all_of(std::array{lines.left, lines.top, lines.right, lines.bottom},
                                [](const BorderLine &l) { return !l.isSet() || l.complete(); });
        if (complete) {
            office->setCellBorders(block, lines);
            continue;
        }
        // Lines with only some of their properties depend on what the cell had: put them one
        // property at a time, as they were put.
        const std::pair<int, BorderLine> edges[] = {{Xl::EdgeLeft, lines.left},
                                                    {Xl::EdgeTop, lines.top},
                                                    {Xl::EdgeBottom, lines.bottom},
                                                    {Xl::EdgeRight, lines.right}};
        for (int r = block.row; r < block.row + block.rows; ++r)
            for (int c = block.col; c < block.col + block.cols; ++c)
                for (auto [edge, line] : edges)
                    for (BorderProperty property :
                         {BorderProperty::LineStyle, BorderProperty::Weight,
                          BorderProperty::ColorIndex})
                        if (const std::optional<int> value = line.part(property))
                            office->setBorder({r, c}, edge, property, *value);
    }
}

void BufferedWorksheet::Model::sendHeights(bool manual)
{
    const int count = static_cast<int>(rows.size());
    for (int i = 0; i < count;) {
        const Height wanted = rows[i].state.height;
        if (wanted == officeRows[i].height || wanted.manual != manual) {
            ++i;
            continue;
        }
        int n = 1;
        while (i + n < count && rows[i + n].state.height == wanted &&
               officeRows[i + n].height != wanted)
            ++n;
        const CellBlock run{top + i, 1, n, 1};
        if (wanted.manual)
            office->setRowHeight(run, wanted.points);
        else
            office->setOptimalRowHeight(run);
        i += n;
    }
}

BufferedWorksheet::BufferedWorksheet(std::unique_ptr<BlockSheet> office) : m(new Model)
{
    m->office = std::move(office);
}

BufferedWorksheet::~BufferedWorksheet() = default;

void BufferedWorksheet::flush()
{
    m->flush();
}

void BufferedWorksheet::setName(const QString &name)
{
    m->office->setName(name);
}

void BufferedWorksheet::deleteRow(int row)
{
    if (!m->active()) {
        m->office->deleteRow(row);
        return;
    }
    m->passOn(CellBlock{row, 1}, [&] { m->office->deleteRow(row); });
    if (row < m->top)
        --m->top;
}

void BufferedWorksheet::insertRow(int row)
{
    if (m->detached) {
        m->office->insertRow(row);
        return;
    }
    if (m->top == 0) {
        m->top = row;
        m->rows.append(m->blankRow(m->baseline()));
        m->valuesSent = false;
        return;
    }
    if (row >= m->top && row <= m->end()) {
        const int at = row - m->top;
        m->valuesSent = false;
        const RowState state = at > 0 ? inherited(m->rows[at - 1].state) : m->baseline();
        m->rows.insert(at, m->blankRow(state));
        return;
    }
    m->flush();
    m->office->insertRow(row);
    if (row < m->top)
        ++m->top;
}

void BufferedWorksheet::setValue(int row, int col, const CellValue &value)
{
    if (m->covers(CellBlock{row, col})) {
        m->widen(col);
        m->rows[row - m->top].values[col - 1] = value;
        m->valuesSent = false;
        return;
    }
    m->passOn(CellBlock{row, col}, [&] { m->office->setValue(row, col, value); });
}

CellValue BufferedWorksheet::value(int row, int col)
{
    if (m->covers(CellBlock{row, col}))
        return m->rows[row - m->top].values.value(col - 1);
    m->flush();
    return m->office->value(row, col);
}

void BufferedWorksheet::fitPrintedPages(const QList<int> &pageStarts, int lastRow)
{
    m->flush();
    m->office->fitPrintedPages(pageStarts, lastRow);
}

void BufferedWorksheet::setValues(const CellBlock &block, const QList<QList<CellValue>> &values)
{
    if (m->covers(block)) {
        Worksheet::setValues(block, values);
        return;
    }
    m->passOn(block, [&] { m->office->setValues(block, values); });
}

void BufferedWorksheet::setOptimalColumnWidth(const CellBlock &block)
{
    m->flush();
    m->office->setOptimalColumnWidth(block);
}

void BufferedWorksheet::addColumnChart(const CellBlock &data, const CellBlock &place,
                                       const QString &title)
{
    m->flush();
    m->office->addColumnChart(data, place, title);
}

void BufferedWorksheet::setOptimalRowHeight(const CellBlock &block)
{
    m->passOn(block, [&] { m->office->setOptimalRowHeight(block); });
}

QList<QList<CellValue>> BufferedWorksheet::values(const CellBlock &block)
{
    if (m->covers(block))
        return Worksheet::values(block);
    m->flush();
    return m->office->values(block);
}

void BufferedWorksheet::sortRows(const CellBlock &block, const QList<SortKey> &keys)
{
    // The order is the office's: of texts it says how it compares them, and rows that all look
    // alike are sorted in the model by its rules; failing that, they are sorted there and their
    // values read back.
    bool alike = m->covers(block);
    for (int r = block.row; alike && r < block.row + block.rows; ++r)
        alike = m->rows[r - m->top].state == m->baseline();
    if (!alike) {
        m->passOn(block, [&] { m->office->sortRows(block, keys); });
        return;
    }
    if (m->sortInModel(block, keys))
        return;
    m->flush();
    m->office->sortRows(block, keys);
    const QList<QList<CellValue>> sorted = m->office->values(block);
    for (int r = 0; r < block.rows; ++r)
        for (int c = 0; c < block.cols; ++c)
            m->rows[block.row + r - m->top].values[block.col + c - 1] = sorted.value(r).value(c);
}

void BufferedWorksheet::setFormat(const CellBlock &block, FormatProperty property, int value)
{
    if (m->covers(block))
        m->setProperty(block, property, value);
    else
        m->passOn(block, [&] { m->office->setFormat(block, property, value); });
}

void BufferedWorksheet::setRowHeight(const CellBlock &block, int points)
{
    if (!m->covers(block)) {
        m->passOn(block, [&] { m->office->setRowHeight(block, points); });
        return;
    }
    for (int r = block.row; r < block.row + block.rows; ++r)
        m->rows[r - m->top].state.height = Height{true, points};
}

void BufferedWorksheet::setBorder(const CellBlock &block, int borderIndex, BorderProperty property,
                                  int value)
{
    if (m->covers(block))
        m->setBorder(block, borderIndex, property, value);
    else
        m->passOn(block, [&] { m->office->setBorder(block, borderIndex, property, value); });
}

int BufferedWorksheet::columnCount(const CellBlock &block)
{
    return block.cols;
}

int BufferedWorksheet::rowCount(const CellBlock &block)
{
    return block.rows;
}

namespace {

class BufferedWorkbook final : public Workbook {
  public:
    explicit BufferedWorkbook(std::shared_ptr<Workbook> workbook) : workbook_(std::move(workbook))
    {
    }
    std::unique_ptr<Worksheet> worksheet(int index) override
    {
        return buffered(workbook_->worksheet(index));
    }
    static std::unique_ptr<Worksheet> buffered(std::unique_ptr<Worksheet> sheet)
    {
        if (auto *blocks = dynamic_cast<BlockSheet *>(sheet.get())) {
            sheet.release();
            return std::make_unique<BufferedWorksheet>(std::unique_ptr<BlockSheet>(blocks));
        }
        return sheet;
    }
    std::unique_ptr<Worksheet> addWorksheet(const QString &name) override
    {
        return buffered(workbook_->addWorksheet(name));
    }
    void markFinished() override { workbook_->markFinished(); }
    void store(const QString &path) override { workbook_->store(path); }
    void close() override { workbook_->close(); }

  private:
    std::shared_ptr<Workbook> workbook_;
};

class Buffered final : public SpreadsheetApplication {
  public:
    explicit Buffered(std::unique_ptr<SpreadsheetApplication> app) : app_(std::move(app)) {}
    void setVisible(bool visible) override { app_->setVisible(visible); }
    void setScreenUpdating(bool on) override { app_->setScreenUpdating(on); }
    std::shared_ptr<Workbook> openWorkbook(const QString &path) override
    {
        return std::make_shared<BufferedWorkbook>(app_->openWorkbook(path));
    }

  private:
    std::unique_ptr<SpreadsheetApplication> app_;
};

} // namespace

std::unique_ptr<SpreadsheetApplication>
BufferedApplication(std::unique_ptr<SpreadsheetApplication> application)
{
    return std::make_unique<Buffered>(std::move(application));
}
