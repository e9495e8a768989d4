// The work table without a window: materials, picks, whips categories, rows inserted and
// deleted, lots put on the table, and the totals kept row by row, compared with the totals
// summed from scratch on random lots and on lots of 10,000 and 100,000 rows. Small table
// fixtures in a temporary directory.

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/numtext.h"
#include "recordingboxes.h"
#include "tablefixture.h"
#include "worktable/worktable.h"

namespace {

const QStringList Species{"Сосна",  "Ель", "Лиственница", "Кедр", "Пихта", "Дуб",
                          "Берёза", "Бук", "Осина",       "Липа", "Ясень", "Клён"};

// A roundwood table of 8 lengths by 20 diameters with volumes of 2 to 4 decimals, one cell
// empty ("нет").
QString roundwoodTable()
{
    QString text = QStringLiteral("Д");
    for (int l = 0; l < 8; ++l)
        text += QStringLiteral("\t%1.0").arg(3 + l);
    text += QStringLiteral("\r\n");
    for (int d = 0; d < 20; ++d) {
        text += QString::number(8 + 2 * d);
        for (int l = 0; l < 8; ++l) {
            const double v = 0.0123 * (1 + d) * (1 + d) * (3 + l) / 7.0;
            text += u'\t';
            if (!(d == 3 && l == 5))
                text += QString::number(v, 'f', 2 + (d + l) % 3);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

QStringList texts(const LotTotals &totals)
{
    QStringList lines;
    for (const SpeciesTotalLine &line : totals.lines)
        lines.append(line.species + u'|' + line.volume);
    lines.append(GrandTotalLine(totals.grandTotal));
    if (const QString without = WithoutVolumeLine(totals); !without.isEmpty())
        lines.append(without);
    return lines;
}

} // namespace

class TestWorkTable : public QObject {
    Q_OBJECT
  private slots:
    void init();

    void materialStartsOneRow();
    void pickWritesAndLooksUp();
    void whipsCategoryFollowsTheRow();
    void insertAndDelete();
    void resetKeepsOneRow();
    void lotRecomputedFromTheTables();
    void lotWithUnknownSpeciesRefused();
    void randomEditsKeepTheTotalsOfTheRule();
    void irregularVolumesFallBackOnTheRule();
    void rowsWithoutAVolumeAreCounted();
    void bigLots_data();
    void bigLots();
    void undoAndRedoEveryCommand();
    void undoANewTableAndAnOpenedLot();
    void randomCommandsUndoneAndRedone();

  private:
    // What the lot on the table is, as the user sees it.
    QStringList snapshot() const
    {
        QStringList texts = ::texts(table_->totals());
        for (const QStringList &row : table_->rows())
            texts.append(row.join(u'|'));
        for (int category : table_->categories())
            texts.append(QString::number(category));
        texts.append(table_->material() ? MaterialName(*table_->material()) : QString());
        texts.append(QString::number(table_->generation()));
        return texts;
    }
    // The totals as the rule sums them from scratch.
    QStringList ruleTotals() const { return texts(SumTotals(table_->rows(), Species)); }
    int indexOf(int col, const QString &text) const
    {
        return static_cast<int>(table_->listOf(col)->items.indexOf(text));
    }
    // A random command of the user's: a row inserted (one in ten), a row deleted (one in ten), or
    // a pick in a random cell.
    void randomCommand(QRandomGenerator &random)
    {
        const int action = random.bounded(10);
        if (action == 0) {
            table_->insertRow();
        } else if (action == 1 && table_->rowCount() > 1) {
            table_->selectCell(0, 1 + random.bounded(table_->rowCount()));
            table_->deleteRow();
        } else {
            const int col = random.bounded(4);
            table_->selectCell(col, 1 + random.bounded(table_->rowCount()));
            table_->pick(random.bounded(table_->listOf(col)->count()));
        }
    }
    void pickText(int col, int row, const QString &text)
    {
        table_->selectCell(col, row);
        table_->pick(indexOf(col, text));
    }

    QTemporaryDir dir_;
    RecordingBoxes boxes_;
    std::unique_ptr<WorkTable> table_;
};

void TestWorkTable::init()
{
    QDir(dir_.path()).removeRecursively();
    const QString tab = dir_.path() + QStringLiteral("/tab/");
    WriteTableFile(tab + "porods.tab", Species.join("\r\n") + "\r\n");
    WriteTableFile(tab + "vkrug.tab", roundwoodTable());
    WriteTableFile(tab + "sr.tab", "Д\t1\t2\t3\r\n20\t22\t20\t18\r\n24\t25\t23\t21\r\n");
    WriteTableFile(tab + "sv.tab",
                   "Д\t1\t2\t3\r\n20\t0.30\t0.27\t0.24\r\n24\t0.45\t0.41\t0.37\r\n");
    WriteTableFile(tab + "er.tab", "Д\t1\t2\r\n16\t19\t17\r\n18\t20\t18\r\n");
    WriteTableFile(tab + "ev.tab", "Д\t1\t2\r\n16\t0.16\t0.14\r\n18\t0.21\t0.19\r\n");
    WriteTableFile(tab + "av.tab", "Д\t10\t12\r\n12\t0.05\t0.06\r\n14\t0.07\t0.08\r\n");
    boxes_.clear();
    table_ = std::make_unique<WorkTable>(TableFolder(tab), boxes_);
    table_->loadSpecies();
}

void TestWorkTable::materialStartsOneRow()
{
    QCOMPARE(table_->counts().count(), 100);
    QVERIFY(!table_->hasTable());
    QSignalSpy changed(table_.get(), &WorkTable::changed);
    QSignalSpy started(table_.get(), &WorkTable::newLotStarted);
    QSignalSpy moved(table_.get(), &WorkTable::currentCellMoved);
    table_->startMaterial(Material::Roundwood);

    QVERIFY(table_->hasTable());
    QCOMPARE(table_->material(), Material::Roundwood);
    QCOMPARE(table_->rows(),
             (QList<QStringList>{{"Сосна", "3.0", "8", "     1", "0.01", "      0.0100"}}));
    QCOMPARE(table_->currentRow(), 1);
    QCOMPARE(table_->currentCol(), 0);
    QCOMPARE(changed.count(), 1); // once for the whole command
    QCOMPARE(started.count(), 1);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(texts(table_->totals()),
             (QStringList{"Сосна|      0.0100", "Итого по всем породам:     0.0100 м.куб."}));
    QVERIFY(table_->tablePath().endsWith("vkrug.tab"));
    QCOMPARE(table_->itemModel()->rowCount(), 1);
    QCOMPARE(table_->totalsModel()->index(0, 1).data().toString(), QStringLiteral("      0.0100"));
    QVERIFY(boxes_.boxes.isEmpty());
}

void TestWorkTable::pickWritesAndLooksUp()
{
    table_->startMaterial(Material::Roundwood);
    const quint64 before = table_->generation();
    QSignalSpy rowChanged(table_->itemModel(), &QAbstractItemModel::dataChanged);
    pickText(DiameterCol, 1, QStringLiteral("24"));
    pickText(CountCol, 1, QStringLiteral("     5"));
    pickText(SpeciesCol, 1, QStringLiteral("Ель"));
    QCOMPARE(table_->rows().front(),
             (QStringList{"Ель", "3.0", "24", "     5", "0.4270", "      2.1350"}));
    QVERIFY(table_->generation() > before);
    QVERIFY(!rowChanged.isEmpty());
    QCOMPARE(texts(table_->totals()),
             (QStringList{"Ель|      2.1350", "Итого по всем породам:     2.1350 м.куб."}));

    // A pick outside the list or with no current row changes nothing.
    const quint64 now = table_->generation();
    table_->pick(1000);
    table_->pick(-1);
    QCOMPARE(table_->generation(), now);
}

void TestWorkTable::whipsCategoryFollowsTheRow()
{
    table_->startMaterial(Material::Whips);
    QVERIFY(table_->whips() && table_->hasCategoryTable());
    QCOMPARE(table_->rows().front(),
             (QStringList{"Сосна", "22", "20", "     1", "0.30", "      0.3000"}));
    pickText(LengthCol, 1, QStringLiteral("20")); // category 2
    QCOMPARE(table_->categoryNumber(), 2);
    QCOMPARE(table_->categories(), QList<int>{2});
    table_->insertRow();
    pickText(LengthCol, 2, QStringLiteral("22")); // row 2: category 1
    QCOMPARE(table_->categories(), (QList<int>{2, 1}));

    // Back in row 1 the count is looked up by row 1's category.
    pickText(CountCol, 1, QStringLiteral("     3"));
    QCOMPARE(table_->categoryNumber(), 2);
    QCOMPARE(table_->rows().front().mid(4), (QStringList{"0.27", "      0.8100"}));

    // A species without a category table is looked up by its length.
    pickText(SpeciesCol, 2, QStringLiteral("Ясень"));
    QVERIFY(!table_->hasCategoryTable());
    QCOMPARE(table_->rows()[1],
             (QStringList{"Ясень", "10", "12", "     1", "0.05", "      0.0500"}));
    QCOMPARE(table_->categories(), (QList<int>{2, 0}));
    QCOMPARE(table_->lot().categories, (QList<int>{2, 0}));
    QCOMPARE(texts(table_->totals()), ruleTotals());
}

void TestWorkTable::insertAndDelete()
{
    table_->startMaterial(Material::Roundwood);
    table_->deleteRow(); // the only row stays
    QCOMPARE(table_->rowCount(), 1);
    table_->insertRow();
    pickText(CountCol, 2, QStringLiteral("     2"));
    table_->insertRow(); // a copy of the last row, wherever the current cell is
    table_->selectCell(CountCol, 1);
    QCOMPARE(table_->rows()[2], table_->rows()[1]);
    pickText(CountCol, 3, QStringLiteral("     3"));
    QCOMPARE(texts(table_->totals()).last(),
             QStringLiteral("Итого по всем породам:     0.0600 м.куб."));

    // Deleting row 2 of 3 moves row 3 up; the current cell stays and is selected anew.
    QSignalSpy moved(table_.get(), &WorkTable::currentCellMoved);
    table_->selectCell(CountCol, 2);
    table_->deleteRow();
    QCOMPARE(table_->rowCount(), 2);
    QCOMPARE(table_->cell(CountCol, 2), QStringLiteral("     3"));
    QCOMPARE(table_->currentRow(), 2);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(texts(table_->totals()), ruleTotals());

    // Deleting the last row moves the current cell up.
    table_->deleteRow();
    QCOMPARE(table_->rowCount(), 1);
    QCOMPARE(table_->currentRow(), 1);
    QCOMPARE(texts(table_->totals()), ruleTotals());

    // Down on the last row appends a copy; elsewhere it appends nothing.
    table_->arrowDown();
    QCOMPARE(table_->rowCount(), 2);
    table_->selectCell(CountCol, 1);
    table_->arrowDown();
    QCOMPARE(table_->rowCount(), 2);
}

void TestWorkTable::resetKeepsOneRow()
{
    table_->startMaterial(Material::Roundwood);
    table_->insertRow();
    table_->insertRow();
    table_->selectCell(DiameterCol, 3);
    QSignalSpy started(table_.get(), &WorkTable::newLotStarted);
    table_->startMaterial(Material::Whips);
    QCOMPARE(started.count(), 1);
    QCOMPARE(table_->rowCount(), 1);
    QCOMPARE(table_->currentRow(), 1);
    QCOMPARE(table_->currentCol(), 0);
    QCOMPARE(table_->material(), Material::Whips);
    QCOMPARE(table_->categories(), QList<int>{1});
    QCOMPARE(texts(table_->totals()),
             (QStringList{"Сосна|      0.3000", "Итого по всем породам:     0.3000 м.куб."}));

    // A material whose table is missing ends after its message; the rows stay as they were.
    boxes_.clear();
    QVERIFY_THROWS_EXCEPTION(ActionAborted, table_->startMaterial(Material::Poles));
    QCOMPARE(boxes_.boxes.size(), 1);
    QCOMPARE(table_->rowCount(), 1);
    QVERIFY(table_->tablePath().endsWith("vgerd.tab"));
}

void TestWorkTable::lotRecomputedFromTheTables()
{
    table_->startMaterial(Material::Roundwood);
    Lot lot;
    lot.material = Material::Whips;
    lot.rows = {{"Сосна", "20", "20", "     2", "old", "old"},
                {"Ясень", "12", "14", "     1", "0.08", "      0.0800"}};
    lot.categories = {2, 0};
    QSignalSpy moved(table_.get(), &WorkTable::currentCellMoved);
    const LotRecount recount = table_->setLot(lot);
    QVERIFY(recount.taken());
    QVERIFY(recount.materialShown);
    QCOMPARE(recount.changedRows, 1);
    QCOMPARE(table_->rows()[0].mid(4), (QStringList{"0.27", "      0.5400"}));
    QCOMPARE(table_->categories(), (QList<int>{2, 0}));
    QCOMPARE(table_->material(), Material::Whips);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(table_->categoryNumber(), 2); // row 1 is current, with its own category
    QCOMPARE(texts(table_->totals()), ruleTotals());
}

void TestWorkTable::lotWithUnknownSpeciesRefused()
{
    table_->startMaterial(Material::Roundwood);
    const QList<QStringList> before = table_->rows();
    Lot lot;
    lot.rows = {{"Сосна", "3.0", "8", "     1", "", ""}, {"Баобаб", "3.0", "8", "     1", "", ""}};
    lot.categories = {0, 0};
    const LotRecount recount = table_->setLot(lot);
    QVERIFY(!recount.taken());
    QCOMPARE(recount.refusedLine, LotLinesBeforeRows + 2);
    QVERIFY(recount.refusal.contains(QStringLiteral("Баобаб")));
    QCOMPARE(table_->rows(), before);
}

void TestWorkTable::randomEditsKeepTheTotalsOfTheRule()
{
    // Random picks, rows inserted and deleted on a roundwood lot: after every step the totals
    // kept row by row read exactly as the rule sums them from scratch.
    table_->startMaterial(Material::Roundwood);
    QRandomGenerator random(20261215);
    for (int step = 0; step < 3000; ++step) {
        randomCommand(random);
        if (step % 7 == 0)
            QCOMPARE(texts(table_->totals()), ruleTotals());
    }
    QCOMPARE(texts(table_->totals()), ruleTotals());
    QVERIFY(table_->rowCount() > 10);
}

void TestWorkTable::irregularVolumesFallBackOnTheRule()
{
    // A negative volume and one too big to be summed in ten-thousandths: the rule itself.
    WriteTableFile(table_->folder().filePath("vkrug.tab"),
                   "Д\t4.0\r\n20\t-0.5\r\n24\t9999999.9\r\n28\t0.3\r\n");
    table_->startMaterial(Material::Roundwood);
    for (const char *diameter : {"20", "24", "28"}) {
        table_->insertRow();
        pickText(DiameterCol, table_->rowCount(), QString::fromLatin1(diameter));
        QCOMPARE(texts(table_->totals()), ruleTotals());
    }
    table_->setCellText(RowVolumeCol, 1, QStringLiteral("old total"));
    table_->selectCell(CountCol, 2);
    table_->pick(0);
    QCOMPARE(texts(table_->totals()), ruleTotals());
}

void TestWorkTable::rowsWithoutAVolumeAreCounted()
{
    // Diameter 14 has no volume at 8.0 m in the fixture.
    table_->startMaterial(Material::Roundwood);
    QCOMPARE(WithoutVolumeLine(table_->totals()), QString());
    pickText(LengthCol, 1, QStringLiteral("8.0"));
    pickText(DiameterCol, 1, QStringLiteral("14"));
    pickText(CountCol, 1, QStringLiteral("     7"));
    QCOMPARE(table_->cell(RowVolumeCol, 1), QStringLiteral("нет"));
    QCOMPARE(WithoutVolumeLine(table_->totals()), QStringLiteral("без объёма: 1 строка, 7 шт."));
    table_->insertRow();
    table_->insertRow();
    QCOMPARE(WithoutVolumeLine(table_->totals()), QStringLiteral("без объёма: 3 строки, 21 шт."));
    for (int i = 0; i < 3; ++i)
        table_->insertRow();
    QCOMPARE(WithoutVolumeLine(table_->totals()), QStringLiteral("без объёма: 6 строк, 42 шт."));
    QCOMPARE(texts(table_->totals()), ruleTotals());
    pickText(DiameterCol, 1, QStringLiteral("16"));
    QCOMPARE(WithoutVolumeLine(table_->totals()), QStringLiteral("без объёма: 5 строк, 35 шт."));
}

void TestWorkTable::bigLots_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("10,000 rows") << 10000;
    QTest::newRow("100,000 rows") << 100000;
}

void TestWorkTable::bigLots()
{
    QFETCH(int, rows);
    table_->startMaterial(Material::Roundwood);
    Lot lot;
    QRandomGenerator random(rows);
    for (int r = 0; r < rows; ++r) {
        lot.rows.append({Species[random.bounded(Species.size())],
                         table_->lengths().at(random.bounded(8)),
                         table_->diameters().at(random.bounded(20)),
                         FormatInteger(1 + random.bounded(100), 6), QString(), QString()});
        lot.categories.append(0);
    }
    QVERIFY(table_->setLot(lot).taken());
    QCOMPARE(table_->rowCount(), rows);
    QCOMPARE(texts(table_->totals()), ruleTotals());

    pickText(CountCol, rows / 2, QStringLiteral("    77"));
    pickText(SpeciesCol, rows, QStringLiteral("Дуб"));
    table_->selectCell(0, 1);
    table_->deleteRow();
    table_->insertRow();
    QCOMPARE(table_->rowCount(), rows);
    QCOMPARE(table_->cell(CountCol, rows / 2 - 1), QStringLiteral("    77"));
    QCOMPARE(texts(table_->totals()), ruleTotals());
}

void TestWorkTable::undoAndRedoEveryCommand()
{
    table_->startMaterial(Material::Whips);
    QVERIFY(!table_->canUndo()); // the first table is where the history begins
    QList<QStringList> states{snapshot()};
    const auto step = [&](const std::function<void()> &command) {
        command();
        states.append(snapshot());
    };
    step([&] { pickText(LengthCol, 1, QStringLiteral("20")); }); // category 2
    step([&] { pickText(CountCol, 1, QStringLiteral("     7")); });
    step([&] { table_->insertRow(); });
    step([&] { pickText(SpeciesCol, 2, QStringLiteral("Ясень")); });
    step([&] { pickText(DiameterCol, 1, QStringLiteral("24")); }); // category 1 again
    step([&] {
        table_->selectCell(0, 1);
        table_->deleteRow();
    });
    step([&] { table_->arrowDown(); });
    QVERIFY(table_->canUndo());

    QSignalSpy changed(table_.get(), &WorkTable::changed);
    for (qsizetype k = states.size() - 1; k > 0; --k) {
        table_->undo();
        QCOMPARE(snapshot(), states[k - 1]);
        QCOMPARE(texts(table_->totals()), ruleTotals());
    }
    QVERIFY(!table_->canUndo());
    QCOMPARE(changed.count(), states.size() - 1);
    // The look-up state follows the current row: a count picked now uses its category.
    QCOMPARE(table_->categoryNumber(), table_->categories().value(table_->currentRow() - 1));
    for (qsizetype k = 1; k < states.size(); ++k) {
        table_->redo();
        QCOMPARE(snapshot(), states[k]);
    }
    QVERIFY(!table_->canRedo());

    // A new command after an undo leaves nothing to redo.
    table_->undo();
    QVERIFY(table_->canRedo());
    table_->insertRow();
    QVERIFY(!table_->canRedo());
}

void TestWorkTable::undoANewTableAndAnOpenedLot()
{
    table_->startMaterial(Material::Roundwood);
    table_->insertRow();
    pickText(DiameterCol, 2, QStringLiteral("24"));
    const QStringList roundwood = snapshot();
    QSignalSpy replaced(table_.get(), &WorkTable::lotReplacedByHistory);

    table_->startMaterial(Material::Whips);
    const QStringList whips = snapshot();
    table_->undo();
    QCOMPARE(snapshot(), roundwood);
    QCOMPARE(replaced.count(), 1);
    QVERIFY(!table_->whips());
    QVERIFY(table_->tablePath().endsWith("vkrug.tab"));
    QCOMPARE(table_->lengths().at(0), QStringLiteral("3.0")); // the material's lists again
    pickText(CountCol, 2, QStringLiteral("     2"));          // and it works on in roundwood
    QCOMPARE(texts(table_->totals()), ruleTotals());
    table_->undo();
    table_->redo();
    table_->undo();
    QCOMPARE(snapshot(), roundwood);

    Lot lot;
    lot.material = Material::Whips;
    lot.rows = {{"Сосна", "20", "20", "     2", "", ""}};
    lot.categories = {2};
    table_->setLot(lot);
    const QStringList opened = snapshot();
    table_->undo();
    QCOMPARE(snapshot(), roundwood);
    table_->redo();
    QCOMPARE(snapshot(), opened);
    QVERIFY(table_->whips());
    QCOMPARE(table_->categoryNumber(), 2);
    QVERIFY(whips != opened);
}

void TestWorkTable::randomCommandsUndoneAndRedone()
{
    // Random commands, undos and redos: each undo and redo gives back exactly the lot it left.
    table_->startMaterial(Material::Roundwood);
    QList<QStringList> states{snapshot()};
    qsizetype at = 0;
    QRandomGenerator random(17);
    for (int step = 0; step < 2000; ++step) {
        const int action = random.bounded(6);
        if (action == 0 && at > 0) {
            table_->undo();
            QCOMPARE(snapshot(), states[--at]);
        } else if (action == 1 && at + 1 < states.size()) {
            table_->redo();
            QCOMPARE(snapshot(), states[++at]);
        } else {
            const quint64 before = table_->generation();
            randomCommand(random);
            if (table_->generation() != before) {
                states.resize(++at);
                states.append(snapshot());
            }
        }
    }
    QCOMPARE(texts(table_->totals()), ruleTotals());
}

QTEST_GUILESS_MAIN(TestWorkTable)
#include "tst_worktable.moc"
