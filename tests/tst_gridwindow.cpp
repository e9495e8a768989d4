// The item grid and its lot through the real main window, offscreen: material commands, picks by
// mouse and keyboard, whips with and without category tables, inserting and deleting rows, missing
// tables. The tables are small fixtures written beside the test executable.

#include <QAccessible>
#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "windowparts.h"

#include "rowtexts.h"

#include "accessiblenames.h"
#include "app/choicebox.h"
#include "app/exportcontroller.h"
#include "app/lotdocument.h"
#include "app/mainwindow.h"
#include "app/picklist.h"
#include "app/stringgrid.h"
#include "app/tallypanel.h"
#include "app/tallysounds.h"
#include "common/itemcolumns.h"
#include "installedboxes.h"
#include "tablefixture.h"
#include "tables/tablefile.h"
#include "tables/tablefolder.h"
#include "tables/totals.h"
#include "widgets/messagelabel.h"
#include "widgets/spokennotice.h"
#include "worktable/worktable.h"

namespace {

const QStringList Species{"Сосна",  "Ель", "Лиственница", "Кедр", "Пихта", "Дуб",
                          "Берёза", "Бук", "Осина",       "Липа", "Ясень", "Клён"};

QString tabDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tab/");
}

} // namespace

class TestGridWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void materialStartsATable_data();
    void materialStartsATable();
    void pickByMouseReturnsToTheGrid();
    void pickByArrowsStaysInTheList();
    void enterWithoutSelectionDoesNothing();
    void typeAheadPrefixAndPause();
    void columnsWithoutPickList();
    void gridCannotBeTypedInto();
    void dragAndShiftClickMoveNothing();
    void downOnTheLastRowAppendsACopy();
    void insertAndDelete();
    void declinedResetChangesNothing();
    void acceptedResetKeepsOneRow();
    void whipsCategorySpecies();
    void whipsSpeciesWithoutCategories();
    void categoryNumberFollowsTheRow();
    void deleteReselectsTheRowThatMovesUp();
    void deleteCountsWhenTheNewRowsTablesAreMissing();
    void missingMaterialTable();
    void rowWithMissingTablesStaysReachable();
    void totalsGridHandsTheFocusBack();
    void categoryWithARepeatedLengthStays();
    void typingInTheGridMovesNothing();
    void dragInThePickListPicksRightClickDoesNot();
    void countsByTyping();
    void brokenTablesAreToldOncePerMaterial();
    void badKeyToldOncePerMaterial();
    void undoFromTheEditMenu();
    void typedTextThatIsNoItem();
    void typedCountsBeyondTheList();
    void unsavedLotAskedAboutBeforeANewTable();
    void tallyThroughThePanelKeys();
    void journalOfTheTally();
    void journalActsOnlyOnWhatIsSeen();
    void undoSaysWhatItDid();
    void speciesAndLengthTypedIntoTheTally();
    void tallyHeardWithoutLooking();
    void distributionFollowsTheLot();
    void typingWithPausesEndsOnWhatIsShown();
    void panelListsChooseByTypedValue();
    void undoKeysInThePanelAreTheLots();
    void messagesAreHeardAndKeepTheWindowsSize();

  private:
    // A roundwood table with the tally panel opened from the grid by Ctrl+T.
    TallyPanel *startTally()
    {
        Parts(*form_).roundwoodAction->trigger();
        Parts(*form_).itemGrid->setFocus();
        QTest::keyClick(Parts(*form_).itemGrid, Qt::Key_T, Qt::ControlModifier);
        return Parts(*form_).tallyPanel;
    }
    // Types the text into the widget key by key (Cyrillic too), with a pause after each part.
    void typeParts(QWidget *widget, const QStringList &parts, int pauseMs);
    void clickCell(int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void clickItem(const QString &text);
    QStringList row(int r) const;

    std::unique_ptr<InstalledBoxes> boxes_;
    std::unique_ptr<MainWindow> form_;
};

void TestGridWindow::init()
{
    QDir(tabDir()).removeRecursively();
    WriteTableFile(tabDir() + "porods.tab", Species.join("\r\n") + "\r\n");
    WriteTableFile(tabDir() + "vkrug.tab", "Д\t4.0\t5.0\r\n20\t0.19\t0.24\r\n24\t0.26\t0.33\r\n");
    WriteTableFile(tabDir() + "sr.tab", "Д\t1\t2\t3\r\n20\t22\t20\t18\r\n24\t25\t23\t21\r\n");
    WriteTableFile(tabDir() + "sv.tab",
                   "Д\t1\t2\t3\r\n20\t0.30\t0.27\t0.24\r\n24\t0.45\t0.41\t0.37\r\n");
    WriteTableFile(tabDir() + "er.tab", "Д\t1\t2\r\n16\t19\t17\r\n18\t20\t18\r\n");
    WriteTableFile(tabDir() + "ev.tab", "Д\t1\t2\r\n16\t0.16\t0.14\r\n18\t0.21\t0.19\r\n");
    WriteTableFile(tabDir() + "av.tab", "Д\t10\t12\r\n12\t0.05\t0.06\r\n14\t0.07\t0.08\r\n");
    boxes_ = std::make_unique<InstalledBoxes>();
    form_ = std::make_unique<MainWindow>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QVERIFY(boxes_->boxes.isEmpty());
}

void TestGridWindow::cleanup()
{
    form_.reset();
    boxes_.reset();
}

void TestGridWindow::clickCell(int col, int row, Qt::KeyboardModifiers mods)
{
    StringGrid *grid = Parts(*form_).itemGrid;
    const QRect rect = grid->visualRect(grid->model()->index(row - 1, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, rect.center());
}

void TestGridWindow::clickItem(const QString &text)
{
    PickList *list = Parts(*form_).pickList;
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found[0]).center());
}

void TestGridWindow::typeParts(QWidget *widget, const QStringList &parts, int pauseMs)
{
    for (const QString &part : parts) {
        for (const QChar ch : part)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        if (pauseMs > 0)
            QTest::qWait(pauseMs);
    }
}

QStringList TestGridWindow::row(int r) const
{
    QStringList cells;
    for (int c = 0; c < 6; ++c)
        cells.append(Parts(*form_).itemGrid->cell(c, r));
    return cells;
}

void TestGridWindow::materialStartsATable_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::newRow("roundwood") << "N2"
                               << "Круглые лесоматериалы:";
    QTest::newRow("poles") << "N5"
                           << "Жерди:";
    QTest::newRow("small-size wood, one blank") << "N8"
                                                << "Мелкотоварная древесина:";
    QTest::newRow("technological firewood") << "N3"
                                            << "Технологические дрова:";
}

void TestGridWindow::materialStartsATable()
{
    QFETCH(QString, command);
    QFETCH(QString, caption);
    // Every single-table material reads its own file; here they all hold the roundwood table.
    for (const char *file : {"vgerd.tab", "vmelk.tab", "td.tab"})
        QFile::copy(tabDir() + "vkrug.tab", tabDir() + file);
    form_->findChild<QAction *>(command)->trigger();

    QCOMPARE(Parts(*form_).materialLabel->text(), caption);
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 2);
    QCOMPARE(row(1), (QStringList{"Сосна", "4.0", "20", "     1", "0.19", "      0.1900"}));
    QCOMPARE(Parts(*form_).totalsGrid->cell(0, 1), QStringLiteral("Сосна"));
    QCOMPARE(Parts(*form_).totalsGrid->cell(1, 1), QStringLiteral("      0.1900"));
    QCOMPARE(Parts(*form_).grandTotalLabel->text(),
             QStringLiteral("Итого по всем породам:     0.1900 м.куб."));
    QVERIFY(!form_->table().lists().whips());
    QVERIFY(form_->table().lists().tablePath().endsWith(command == "N2"   ? "vkrug.tab"
                                                        : command == "N5" ? "vgerd.tab"
                                                        : command == "N8" ? "vmelk.tab"
                                                                          : "td.tab"));
    for (QWidget *w : {static_cast<QWidget *>(Parts(*form_).itemGrid),
                       static_cast<QWidget *>(Parts(*form_).pickList),
                       static_cast<QWidget *>(Parts(*form_).totalsGrid),
                       static_cast<QWidget *>(Parts(*form_).grandTotalLabel),
                       static_cast<QWidget *>(Parts(*form_).insertRowButton),
                       static_cast<QWidget *>(Parts(*form_).exportButton)})
        QVERIFY(w->isVisible());
    QVERIFY(Parts(*form_).tableMenu->menuAction()->isVisible());
    QCOMPARE(Parts(*form_).itemGrid->col(), 0);
    QCOMPARE(Parts(*form_).itemGrid->row(), 1);
    QCOMPARE(Parts(*form_).pickList->count(), Species.size());
    QCOMPARE(Parts(*form_).pickList->currentRow(), -1);
    QVERIFY(boxes_->boxes.isEmpty()); // the first command asks nothing
}

void TestGridWindow::pickByMouseReturnsToTheGrid()
{
    Parts(*form_).roundwoodAction->trigger();
    clickCell(2, 1);
    QCOMPARE(Parts(*form_).pickList->count(), 2); // the diameters
    clickItem(QStringLiteral("24"));
    QCOMPARE(row(1), (QStringList{"Сосна", "4.0", "24", "     1", "0.26", "      0.2600"}));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Parts(*form_).itemGrid));
    QVERIFY(!form_->returnFocusToGrid);

    clickCell(3, 1);
    clickItem(QStringLiteral("     5"));
    QCOMPARE(row(1).mid(3), (QStringList{"     5", "0.26", "      1.3000"}));
    QCOMPARE(Parts(*form_).grandTotalLabel->text(),
             QStringLiteral("Итого по всем породам:     1.3000 м.куб."));

    // Outside whips a species pick changes only the species.
    clickCell(0, 1);
    clickItem(QStringLiteral("Ель"));
    QCOMPARE(row(1), (QStringList{"Ель", "4.0", "24", "     5", "0.26", "      1.3000"}));
    QCOMPARE(Parts(*form_).totalsGrid->cell(0, 1), QStringLiteral("Ель"));
}

void TestGridWindow::pickByArrowsStaysInTheList()
{
    Parts(*form_).roundwoodAction->trigger();
    clickCell(3, 1);
    Parts(*form_).pickList->setFocus();
    QTest::keyClick(Parts(*form_).pickList, Qt::Key_Down); // the first item
    QTest::keyClick(Parts(*form_).pickList, Qt::Key_Down);
    QTest::keyClick(Parts(*form_).pickList, Qt::Key_Down);
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1), QStringLiteral("     3"));
    QCOMPARE(Parts(*form_).itemGrid->cell(5, 1), QStringLiteral("      0.5700"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Parts(*form_).pickList));

    QTest::keyClick(Parts(*form_).pickList, Qt::Key_Return);
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1), QStringLiteral("     3"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Parts(*form_).itemGrid));
}

void TestGridWindow::enterWithoutSelectionDoesNothing()
{
    Parts(*form_).roundwoodAction->trigger();
    clickCell(1, 1);
    Parts(*form_).pickList->setFocus();
    QTest::keyClick(Parts(*form_).pickList, Qt::Key_Return);
    QCOMPARE(row(1), (QStringList{"Сосна", "4.0", "20", "     1", "0.19", "      0.1900"}));
    QVERIFY(!form_->returnFocusToGrid);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Parts(*form_).pickList));
}

void TestGridWindow::typeAheadPrefixAndPause()
{
    PickList list;
    list.setItems({"Берёза", "Бук", "Ель", "Ясень"});
    QVERIFY(list.typeAhead("Б", -1));
    QCOMPARE(list.currentRow(), 0);
    QVERIFY(list.typeAhead("у", 100)); // within the pause: the prefix grows to "Бу"
    QCOMPARE(list.currentRow(), 1);
    QVERIFY(list.typeAhead("е", 499) == false); // "Буе" matches nothing: no change
    QVERIFY(list.typeAhead("я", 500));          // a pause of 500 ms starts a new prefix
    QCOMPARE(list.currentRow(), 3);

    // The leading blanks of the counts are passed over.
    list.setItems({"     1", "     5", "    50", "   100"});
    QVERIFY(list.typeAhead("5", -1));
    QCOMPARE(list.currentRow(), 1);
    QVERIFY(list.typeAhead("0", 100));
    QCOMPARE(list.currentRow(), 2);

    // Typed into the real list, each change of the selection is a pick.
    Parts(*form_).roundwoodAction->trigger();
    Parts(*form_).pickList->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Я"));
    QApplication::sendEvent(Parts(*form_).pickList, &press);
    QCOMPARE(Parts(*form_).itemGrid->cell(0, 1), QStringLiteral("Ясень"));
}

void TestGridWindow::columnsWithoutPickList()
{
    Parts(*form_).roundwoodAction->trigger();
    clickCell(4, 1);
    QVERIFY(!Parts(*form_).pickList->isVisible());
    QCOMPARE(Parts(*form_).itemGrid->col(), 4);
    clickCell(5, 1);
    QVERIFY(!Parts(*form_).pickList->isVisible());
    clickCell(1, 1);
    QVERIFY(Parts(*form_).pickList->isVisible());
    QCOMPARE(Parts(*form_).pickList->item(1)->text(), QStringLiteral("5.0"));
    QCOMPARE(Parts(*form_).pickList->currentRow(), -1);
}

void TestGridWindow::gridCannotBeTypedInto()
{
    Parts(*form_).roundwoodAction->trigger();
    Parts(*form_).itemGrid->setFocus();
    QTest::keyClicks(Parts(*form_).itemGrid, QStringLiteral("77"));
    QTest::keyClick(Parts(*form_).itemGrid, Qt::Key_F2);
    QTest::keyClicks(Parts(*form_).itemGrid, QStringLiteral("77"));
    QCOMPARE(Parts(*form_).itemGrid->cell(0, 1), QStringLiteral("Сосна"));
}

void TestGridWindow::dragAndShiftClickMoveNothing()
{
    Parts(*form_).roundwoodAction->trigger();
    Parts(*form_).insertRowAction->trigger();
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 3);
    clickCell(2, 2, Qt::ShiftModifier);
    QCOMPARE(Parts(*form_).itemGrid->row(), 1);
    QCOMPARE(Parts(*form_).itemGrid->col(), 0);
    StringGrid *grid = Parts(*form_).itemGrid;
    const QPoint from = grid->visualRect(grid->model()->index(0, 0)).center();
    const QPoint to = grid->visualRect(grid->model()->index(1, 3)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, grid->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(grid->row(), 1);
    QCOMPARE(grid->col(), 0);
}

void TestGridWindow::downOnTheLastRowAppendsACopy()
{
    Parts(*form_).roundwoodAction->trigger();
    clickCell(3, 1);
    clickItem(QStringLiteral("     2"));
    Parts(*form_).itemGrid->setFocus();
    QTest::keyClick(Parts(*form_).itemGrid, Qt::Key_Down);
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 3);
    QCOMPARE(row(2), row(1));
    QCOMPARE(Parts(*form_).itemGrid->row(), 2);
    QCOMPARE(Parts(*form_).itemGrid->col(), 3);
    QVERIFY(Parts(*form_).pickList->isVisible());
    QCOMPARE(Parts(*form_).totalsGrid->cell(1, 1), QStringLiteral("      0.7600"));
    QVERIFY(Parts(*form_).deleteRowAction->isEnabled());
    QVERIFY(Parts(*form_).deleteRowButton->isEnabled());
}

void TestGridWindow::insertAndDelete()
{
    Parts(*form_).roundwoodAction->trigger();
    Parts(*form_).deleteRowAction->trigger(); // the only data row: nothing happens
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 2);

    // Three rows with counts 1, 2, 3; the insert copies the last row wherever the cursor is.
    Parts(*form_).insertRowButton->click();
    Parts(*form_).itemGrid->setRow(2);
    Parts(*form_).itemGrid->setCol(3);
    clickItem(QStringLiteral("     2"));
    Parts(*form_).itemGrid->setRow(1);
    Parts(*form_).insertRowAction->trigger();
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 4);
    QCOMPARE(Parts(*form_).itemGrid->row(), 1);
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 3), QStringLiteral("     2"));
    Parts(*form_).itemGrid->setRow(3);
    clickItem(QStringLiteral("     3"));
    QCOMPARE(Parts(*form_).grandTotalLabel->text(),
             QStringLiteral("Итого по всем породам:     1.1400 м.куб."));

    // Deleting row 2 of 3 moves row 3 up; the cursor stays.
    Parts(*form_).itemGrid->setRow(2);
    Parts(*form_).deleteRowAction->trigger();
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 3);
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 2), QStringLiteral("     3"));
    QCOMPARE(Parts(*form_).itemGrid->row(), 2);
    QCOMPARE(Parts(*form_).grandTotalLabel->text(),
             QStringLiteral("Итого по всем породам:     0.7600 м.куб."));

    // Deleting the last row moves the cursor up; one row left disables the command.
    Parts(*form_).deleteRowButton->click();
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 2);
    QCOMPARE(Parts(*form_).itemGrid->row(), 1);
    QVERIFY(!Parts(*form_).deleteRowAction->isEnabled());
    QVERIFY(!Parts(*form_).deleteRowButton->isEnabled());
    QCOMPARE(Parts(*form_).grandTotalLabel->text(),
             QStringLiteral("Итого по всем породам:     0.1900 м.куб."));
    Parts(*form_).insertRowAction->trigger();
    QVERIFY(Parts(*form_).deleteRowAction->isEnabled());
}

void TestGridWindow::declinedResetChangesNothing()
{
    Parts(*form_).roundwoodAction->trigger();
    Parts(*form_).insertRowAction->trigger();
    const QStringList before = row(2);
    const QString path = form_->table().lists().tablePath();
    boxes_->answers = {false};
    boxes_->questionAnswers = {Answer::No}; // the changes need not be saved
    Parts(*form_).whipsAction->trigger();
    QCOMPARE(boxes_->texts(),
             (QStringList{"question:Сохранить изменения в партии?", "confirm:Удалить таблицу?"}));
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 3);
    QCOMPARE(row(2), before);
    QCOMPARE(Parts(*form_).materialLabel->text(), QStringLiteral("Круглые лесоматериалы:"));
    QVERIFY(!form_->table().lists().whips());
    QCOMPARE(form_->table().lists().tablePath(), path);
    // The table still works in its mode.
    clickCell(2, 2);
    clickItem(QStringLiteral("24"));
    QCOMPARE(Parts(*form_).itemGrid->cell(5, 2), QStringLiteral("      0.2600"));
}

void TestGridWindow::acceptedResetKeepsOneRow()
{
    Parts(*form_).roundwoodAction->trigger();
    Parts(*form_).insertRowAction->trigger();
    Parts(*form_).insertRowAction->trigger();
    boxes_->answers = {true};
    boxes_->questionAnswers = {Answer::No};
    Parts(*form_).roundwoodAction->trigger();
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 2);
    QCOMPARE(row(1), (QStringList{"Сосна", "4.0", "20", "     1", "0.19", "      0.1900"}));
    QVERIFY(Parts(*form_)
                .deleteRowAction->isEnabled()); // the reset leaves the delete command as it was
    Parts(*form_).deleteRowAction->trigger();
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 2);
}

void TestGridWindow::whipsCategorySpecies()
{
    Parts(*form_).whipsAction->trigger();
    QCOMPARE(Parts(*form_).materialLabel->text(), QStringLiteral("Хлысты:"));
    QVERIFY(form_->table().lists().whips() && form_->table().lists().hasCategoryTable());
    QCOMPARE(form_->table().cursor().categoryNumber(), 1);
    QCOMPARE(row(1), (QStringList{"Сосна", "22", "20", "     1", "0.30", "      0.3000"}));

    clickCell(1, 1);
    QCOMPARE(Parts(*form_).pickList->count(), 3); // the category lengths of diameter 20
    clickItem(QStringLiteral("20"));
    QCOMPARE(form_->table().cursor().categoryNumber(), 2);
    QCOMPARE(row(1).mid(1), (QStringList{"20", "20", "     1", "0.27", "      0.2700"}));

    // Another diameter reloads the lengths and goes back to category 1.
    clickCell(2, 1);
    clickItem(QStringLiteral("24"));
    QCOMPARE(form_->table().cursor().categoryNumber(), 1);
    QCOMPARE(row(1).mid(1), (QStringList{"25", "24", "     1", "0.45", "      0.4500"}));

    // Another species resets the row to its first lengths, diameter and count.
    clickCell(0, 1);
    clickItem(QStringLiteral("Ель"));
    QCOMPARE(row(1), (QStringList{"Ель", "19", "16", "     1", "0.16", "      0.1600"}));
    QVERIFY(form_->table().lists().tablePath().endsWith("ev.tab"));
    clickItem(QStringLiteral("Ель"));
    QCOMPARE(row(1), (QStringList{"Ель", "19", "16", "     1", "0.16", "      0.1600"}));
}

void TestGridWindow::whipsSpeciesWithoutCategories()
{
    Parts(*form_).whipsAction->trigger();
    clickCell(0, 1);
    clickItem(QStringLiteral("Ясень")); // species 11
    QVERIFY(!form_->table().lists().hasCategoryTable());
    QCOMPARE(row(1), (QStringList{"Ясень", "10", "12", "     1", "0.05", "      0.0500"}));
    clickCell(1, 1);
    QCOMPARE(Parts(*form_).pickList->count(), 2);
    clickItem(QStringLiteral("12"));
    QCOMPARE(row(1).mid(4), (QStringList{"0.06", "      0.0600"}));

    // A row of another species reloads the lists before the pick list is filled.
    Parts(*form_).insertRowAction->trigger();
    form_->table().setCellText(0, 2, QStringLiteral("Сосна"));
    form_->table().setCellText(1, 2, QStringLiteral("22"));
    form_->table().setCellText(2, 2, QStringLiteral("20"));
    clickCell(1, 2);
    QVERIFY(form_->table().lists().hasCategoryTable());
    QCOMPARE(Parts(*form_).pickList->item(0)->text(), QStringLiteral("22"));
    // A name not in the list counts as species 1.
    form_->table().setCellText(0, 2, QStringLiteral("Баобаб"));
    clickCell(2, 2);
    QVERIFY(form_->table().lists().tablePath().endsWith("sv.tab"));
}

void TestGridWindow::categoryNumberFollowsTheRow()
{
    Parts(*form_).whipsAction->trigger();
    clickCell(1, 1);
    clickItem(QStringLiteral("20")); // row 1: category 2
    Parts(*form_).insertRowAction->trigger();
    clickCell(1, 2);
    clickItem(QStringLiteral("22")); // row 2: category 1
    QCOMPARE(form_->table().cursor().categoryNumber(), 1);

    // Back in row 1, a count pick is looked up with row 1's category, not the last one picked.
    clickCell(3, 1);
    QCOMPARE(form_->table().cursor().categoryNumber(), 2);
    clickItem(QStringLiteral("     3"));
    QCOMPARE(row(1).mid(4), (QStringList{"0.27", "      0.8100"}));
}

void TestGridWindow::deleteReselectsTheRowThatMovesUp()
{
    Parts(*form_).whipsAction->trigger();
    Parts(*form_).insertRowAction->trigger();
    clickCell(0, 2);
    clickItem(QStringLiteral("Ясень"));
    clickCell(3, 1);
    Parts(*form_).deleteRowAction->trigger(); // row 1 (Сосна) goes; Ясень takes its place
    QCOMPARE(Parts(*form_).itemGrid->cell(0, 1), QStringLiteral("Ясень"));
    QVERIFY(!form_->table().lists().hasCategoryTable());
    QVERIFY(form_->table().lists().tablePath().endsWith("av.tab"));
    clickItem(QStringLiteral("     2"));
    QCOMPARE(row(1).mid(3), (QStringList{"     2", "0.05", "      0.1000"}));
}

void TestGridWindow::deleteCountsWhenTheNewRowsTablesAreMissing()
{
    Parts(*form_).whipsAction->trigger();
    Parts(*form_).insertRowAction->trigger();
    form_->table().setCellText(0, 1, QStringLiteral("Лиственница")); // lr.tab is missing
    Parts(*form_).itemGrid->setRow(2);
    boxes_->clear();
    Parts(*form_)
        .deleteRowAction->trigger(); // the cursor moves up to row 1, whose tables are missing
    QCOMPARE(boxes_->boxes.size(), 1);
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 2);
    QVERIFY(!Parts(*form_).deleteRowAction->isEnabled());
    // The deleted row no longer counts.
    QCOMPARE(Parts(*form_).grandTotalLabel->text(),
             QStringLiteral("Итого по всем породам:     0.3000 м.куб."));
    QCOMPARE(Parts(*form_).totalsGrid->rowCount(), 2);
    QCOMPARE(Parts(*form_).totalsGrid->cell(0, 1), QStringLiteral("Лиственница"));
}

void TestGridWindow::missingMaterialTable()
{
    Parts(*form_).roundwoodAction->trigger();
    Parts(*form_).polesAction->trigger(); // poles: vgerd.tab is not there
    const QString path = tabDir() + "vgerd.tab";
    QCOMPARE(boxes_->texts(), QStringList{"plain:Файл " + path + " не найден !"});
    QCOMPARE(Parts(*form_).materialLabel->text(), QStringLiteral("Круглые лесоматериалы:"));
    QCOMPARE(form_->table().lists().tablePath(), path);
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 2);
    QVERIFY(Parts(*form_).itemGrid->isVisible());
    QVERIFY(form_->isVisible()); // the program goes on
}

void TestGridWindow::rowWithMissingTablesStaysReachable()
{
    Parts(*form_).whipsAction->trigger();
    Parts(*form_).insertRowAction->trigger();
    form_->table().setCellText(0, 2, QStringLiteral("Лиственница")); // lr.tab is missing
    boxes_->clear();
    clickCell(2, 2);
    // One message that names the file; the row becomes current with empty lists.
    QCOMPARE(boxes_->texts(), QStringList{"plain:Не найден файл: " + tabDir() + "lr.tab"});
    QCOMPARE(Parts(*form_).itemGrid->row(), 2);
    QCOMPARE(Parts(*form_).itemGrid->col(), 2);
    QCOMPARE(Parts(*form_).pickList->count(), 0);
    clickCell(1, 2);
    QCOMPARE(Parts(*form_).pickList->count(), 0);

    // A count picked there finds no volume, never that of another row's category.
    WriteTableFile(tabDir() + "lv.tab", "Д\t1\t2\r\n20\t0.5\t0.6\r\n");
    clickCell(3, 2);
    boxes_->clear();
    clickItem(QStringLiteral("     2"));
    QCOMPARE(row(2).mid(3), (QStringList{"     2", "нет", "нет"}));
    QVERIFY(boxes_->boxes.isEmpty());
    // The totals count it as zero, and say so under them.
    QVERIFY(Parts(*form_).withoutVolumeLabel->isVisible());
    QCOMPARE(Parts(*form_).withoutVolumeLabel->text(),
             QStringLiteral("без объёма: 1 строка, 2 шт."));

    // Its species can be changed, and the row can be deleted.
    clickCell(0, 2);
    QCOMPARE(Parts(*form_).pickList->count(), Species.size());
    boxes_->clear();
    Parts(*form_).deleteRowAction->trigger();
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 2);
    QCOMPARE(Parts(*form_).grandTotalLabel->text(),
             QStringLiteral("Итого по всем породам:     0.3000 м.куб."));
    QVERIFY(!Parts(*form_).withoutVolumeLabel->isVisible());

    // A species pick whose tables are missing ends after one message; the row keeps its texts.
    boxes_->clear();
    clickCell(0, 1);
    clickItem(QStringLiteral("Кедр"));
    QCOMPARE(boxes_->texts(), QStringList{"plain:Не найден файл: " + tabDir() + "kr.tab"});
    QCOMPARE(Parts(*form_).itemGrid->cell(0, 1), QStringLiteral("Сосна"));
}

void TestGridWindow::totalsGridHandsTheFocusBack()
{
    Parts(*form_).roundwoodAction->trigger();
    const QRect r =
        Parts(*form_).totalsGrid->visualRect(Parts(*form_).totalsGrid->model()->index(0, 0));
    QTest::mouseClick(Parts(*form_).totalsGrid->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Parts(*form_).itemGrid));
}

void TestGridWindow::categoryWithARepeatedLengthStays()
{
    // Categories 1 and 2 of diameter 20 share the length 12.
    WriteTableFile(tabDir() + "sr.tab", "Д\t1\t2\t3\r\n20\t12\t12\t10\r\n");
    Parts(*form_).whipsAction->trigger();
    clickCell(1, 1);
    PickList *list = Parts(*form_).pickList;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(form_->table().cursor().categoryNumber(), 2);
    QCOMPARE(row(1).mid(4), (QStringList{"0.27", "      0.2700"}));

    // Moving along the row keeps category 2; the count is looked up with it.
    clickCell(3, 1);
    QCOMPARE(form_->table().cursor().categoryNumber(), 2);
    clickItem(QStringLiteral("     2"));
    QCOMPARE(row(1).mid(4), (QStringList{"0.27", "      0.5400"}));

    // A row whose length is another category's takes that category.
    Parts(*form_).insertRowAction->trigger();
    form_->table().setCellText(1, 2, QStringLiteral("10"));
    clickCell(3, 2);
    QCOMPARE(form_->table().cursor().categoryNumber(), 3);
}

void TestGridWindow::typingInTheGridMovesNothing()
{
    Parts(*form_).roundwoodAction->trigger();
    Parts(*form_).insertRowAction->trigger();
    Parts(*form_).insertRowAction->trigger();
    form_->table().setCellText(0, 3, QStringLiteral("Ель"));
    Parts(*form_).itemGrid->setFocus();
    for (const QString &typed : {QStringLiteral("Е"), QStringLiteral("e"), QStringLiteral("5")}) {
        QTest::sendKeyEvent(QTest::Click, Parts(*form_).itemGrid, Qt::Key_unknown, typed,
                            Qt::NoModifier);
        QCOMPARE(Parts(*form_).itemGrid->row(), 1);
        QCOMPARE(Parts(*form_).itemGrid->col(), 0);
    }
    QCOMPARE(row(3).at(0), QStringLiteral("Ель"));
}

void TestGridWindow::dragInThePickListPicksRightClickDoesNot()
{
    Parts(*form_).roundwoodAction->trigger();
    clickCell(3, 1);
    PickList *list = Parts(*form_).pickList;
    const QPoint first = list->visualItemRect(list->item(0)).center();
    const QPoint third = list->visualItemRect(list->item(2)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1), QStringLiteral("     1"));
    QMouseEvent move(QEvent::MouseMove, third, list->viewport()->mapToGlobal(third), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, third);
    // What the list shows is what the cell holds.
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1), QStringLiteral("     3"));
    QCOMPARE(Parts(*form_).itemGrid->cell(5, 1), QStringLiteral("      0.5700"));

    // A right click selects nothing and writes nothing.
    const QPoint fifth = list->visualItemRect(list->item(4)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, fifth);
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1), QStringLiteral("     3"));
}

void TestGridWindow::countsByTyping()
{
    Parts(*form_).roundwoodAction->trigger();
    clickCell(3, 1);
    Parts(*form_).pickList->setFocus();
    QTest::sendKeyEvent(QTest::Click, Parts(*form_).pickList, Qt::Key_5, QStringLiteral("5"), {});
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1), QStringLiteral("     5"));
    QTest::sendKeyEvent(QTest::Click, Parts(*form_).pickList, Qt::Key_0, QStringLiteral("0"), {});
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1), QStringLiteral("    50"));
    QCOMPARE(Parts(*form_).itemGrid->cell(5, 1), QStringLiteral("      9.5000"));
}

void TestGridWindow::brokenTablesAreToldOncePerMaterial()
{
    // Line ends of a lone CR: the whole table reads as one line.
    WriteRawFile(tabDir() + "vkrug.tab", EncodeWindows1251("Д\t4.0\t5.0\r20\t0.19\t0.24\r"));
    Parts(*form_).roundwoodAction->trigger();
    QCOMPARE(boxes_->boxes.size(), 1);
    const QString text = boxes_->boxes[0].text;
    QVERIFY2(
        text.startsWith(QStringLiteral("В таблицах найдены ошибки, объёмы могут быть неверны:")),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("vkrug.tab:1: конец строки одним CR")), qPrintable(text));
    // Then everything goes on as before: the table is there, only its volumes are wrong.
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 2);
    QCOMPARE(Parts(*form_).materialLabel->text(), QStringLiteral("Круглые лесоматериалы:"));

    // Working in the table tells nothing more; the next material choice tells again.
    boxes_->clear();
    clickCell(2, 1);
    clickCell(0, 1);
    clickItem(QStringLiteral("Ель"));
    QVERIFY(boxes_->boxes.isEmpty());
    boxes_->questionAnswers = {Answer::No}; // the changes need not be saved
    Parts(*form_).roundwoodAction->trigger();
    QCOMPARE(boxes_->boxes.size(), 2); // the question, then the faults
    QCOMPARE(boxes_->boxes[0].kind, QStringLiteral("question"));

    // Sound tables tell nothing: the other materials' fixtures are whole.
    boxes_->clear();
    QFile::remove(tabDir() + "vkrug.tab");
    WriteTableFile(tabDir() + "vkrug.tab", "Д\t4.0\r\n20\t0.19\r\n");
    Parts(*form_).roundwoodAction->trigger();
    QVERIFY2(boxes_->boxes.isEmpty(), qPrintable(boxes_->texts().join(u'\n')));
}

void TestGridWindow::badKeyToldOncePerMaterial()
{
    // The first diameter of Ель's category table is not an integer.
    WriteTableFile(tabDir() + "er.tab", "Д\t1\t2\r\n16.5\t19\t17\r\n18\t20\t18\r\n");
    Parts(*form_).whipsAction->trigger();
    Parts(*form_).insertRowAction->trigger();
    clickCell(0, 2);
    boxes_->clear();
    clickItem(QStringLiteral("Ель"));
    const QString badKey = "plain:Ошибка в файле " + tabDir() + "er.tab !";
    QCOMPARE(boxes_->texts(), QStringList{badKey});
    // Moving between the rows reloads er.tab each time, and tells nothing more.
    clickCell(2, 1);
    clickCell(2, 2);
    clickCell(3, 2);
    QCOMPARE(boxes_->texts(), QStringList{badKey});
    boxes_->clear();
    Parts(*form_).insertRowAction->trigger();
    clickCell(1, 3);
    QVERIFY(boxes_->boxes.isEmpty());
}

void TestGridWindow::undoFromTheEditMenu()
{
    QCOMPARE(Parts(*form_).undoAction->text(), QStringLiteral("&Отменить"));
    QCOMPARE(Parts(*form_).undoAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(Parts(*form_).redoAction->text(), QStringLiteral("&Повторить"));
    QCOMPARE(Parts(*form_).redoAction->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                  QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    Parts(*form_).roundwoodAction->trigger();
    QVERIFY(!Parts(*form_).undoAction->isEnabled());
    clickCell(3, 1);
    clickItem(QStringLiteral("     5"));
    QVERIFY(Parts(*form_).undoAction->isEnabled());
    // The items say what they take back or make again.
    QCOMPARE(Parts(*form_).undoAction->text(), QStringLiteral("&Отменить: «5» в строке 1"));
    QCOMPARE(Parts(*form_).grandTotalLabel->text(),
             QStringLiteral("Итого по всем породам:     0.9500 м.куб."));

    // Ctrl+Z in the grid takes the pick back: the cell, the row's volumes and the totals.
    Parts(*form_).itemGrid->setFocus();
    QTest::keyClick(Parts(*form_).itemGrid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(row(1), (QStringList{"Сосна", "4.0", "20", "     1", "0.19", "      0.1900"}));
    QCOMPARE(Parts(*form_).grandTotalLabel->text(),
             QStringLiteral("Итого по всем породам:     0.1900 м.куб."));
    QCOMPARE(Parts(*form_).totalsGrid->cell(1, 1), QStringLiteral("      0.1900"));
    QVERIFY(!Parts(*form_).undoAction->isEnabled());
    QVERIFY(Parts(*form_).redoAction->isEnabled());
    QCOMPARE(Parts(*form_).undoAction->text(), QStringLiteral("&Отменить"));
    QCOMPARE(Parts(*form_).redoAction->text(), QStringLiteral("&Повторить: «5» в строке 1"));
    QTest::keyClick(Parts(*form_).itemGrid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1), QStringLiteral("     5"));

    // A row added by Down on the last row is one step too.
    QTest::keyClick(Parts(*form_).itemGrid, Qt::Key_Down);
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 3);
    QCOMPARE(Parts(*form_).undoAction->text(), QStringLiteral("&Отменить: новая строка"));
    Parts(*form_).undoAction->trigger();
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 2);
    QCOMPARE(Parts(*form_).itemGrid->row(), 1);
    QVERIFY(!Parts(*form_).deleteRowAction->isEnabled());
}

void TestGridWindow::unsavedLotAskedAboutBeforeANewTable()
{
    Parts(*form_).roundwoodAction->trigger();
    for (int i = 0; i < 4; ++i)
        Parts(*form_).insertRowAction->trigger();
    const QList<QStringList> rows = Texts(form_->table().contents().rows());

    // "Отмена" keeps the lot and asks nothing more.
    boxes_->clear();
    boxes_->questionAnswers = {Answer::Cancel};
    Parts(*form_).whipsAction->trigger();
    QCOMPARE(boxes_->texts(), QStringList{"question:Сохранить изменения в партии?"});
    QCOMPARE(Texts(form_->table().contents().rows()), rows);

    // "Нет", then Enter on "Удалить таблицу?": a new table, which an undo takes back.
    boxes_->clear();
    boxes_->questionAnswers = {Answer::No};
    Parts(*form_).whipsAction->trigger();
    QCOMPARE(boxes_->texts().mid(0, 2),
             (QStringList{"question:Сохранить изменения в партии?", "confirm:Удалить таблицу?"}));
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), 2);
    QCOMPARE(Parts(*form_).materialLabel->text(), QStringLiteral("Хлысты:"));
    Parts(*form_).undoAction->trigger();
    QCOMPARE(Texts(form_->table().contents().rows()), rows);
    QCOMPARE(Parts(*form_).materialLabel->text(), QStringLiteral("Круглые лесоматериалы:"));
    QVERIFY(Parts(*form_).deleteRowAction->isEnabled());
    QVERIFY(form_->windowTitle().endsWith(u'*'));
}

void TestGridWindow::typedTextThatIsNoItem()
{
    Parts(*form_).roundwoodAction->trigger();
    clickCell(2, 1);
    clickItem(QStringLiteral("24"));
    PickList *list = Parts(*form_).pickList;
    list->setFocus();
    // "2" passes over 20, which is written; "25" is no diameter of the table.
    QTest::keyClicks(list, QStringLiteral("25"));
    QCOMPARE(Parts(*form_).itemGrid->cell(2, 1), QStringLiteral("20"));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(row(1), (QStringList{"Сосна", "4.0", "24", "     1", "0.26", "      0.2600"}));
    QCOMPARE(Parts(*form_).grandTotalLabel->text(),
             QStringLiteral("Итого по всем породам:     0.2600 м.куб."));
    QCOMPARE(Parts(*form_).statusMessage->message(), QStringLiteral("нет значения «25» в списке"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));

    // Typing that ends on an item writes it; leaving the list ends the typing too.
    list->setFocus();
    QTest::keyClicks(list, QStringLiteral("20"));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(Parts(*form_).itemGrid->cell(2, 1), QStringLiteral("20"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Parts(*form_).itemGrid));
    QVERIFY(Parts(*form_).statusMessage->message().isEmpty());
    list->setFocus();
    QTest::keyClicks(list, QStringLiteral("2x"));
    Parts(*form_).itemGrid->setFocus();
    QCOMPARE(Parts(*form_).itemGrid->cell(2, 1), QStringLiteral("20"));
    QCOMPARE(Parts(*form_).statusMessage->message(), QStringLiteral("нет значения «2x» в списке"));
}

void TestGridWindow::typedCountsBeyondTheList()
{
    Parts(*form_).roundwoodAction->trigger();
    clickCell(3, 1);
    PickList *list = Parts(*form_).pickList;
    list->setFocus();
    QTest::keyClicks(list, QStringLiteral("150"));
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1), QStringLiteral("    15")); // passed over
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(row(1).mid(3), (QStringList{"   150", "0.19", "     28.5000"}));
    QCOMPARE(form_->table().contents().lot().rows[0].count, 150);

    // With a pause between the keys (gloves), what was typed still counts as a whole.
    clickCell(3, 1);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_2, Qt::NoModifier);
    QTest::qWait(PickList::TypeAheadPauseMs + 200);
    QTest::keyClick(list, Qt::Key_4, Qt::NoModifier);
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1),
             QStringLiteral("     4")); // the pause started anew
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1), QStringLiteral("    24"));

    // The typing is one step of the history.
    Parts(*form_).undoAction->trigger();
    QCOMPARE(Parts(*form_).itemGrid->cell(3, 1), QStringLiteral("   150"));
}

void TestGridWindow::journalOfTheTally()
{
    // Logs typed into the panel, then the journal (Ctrl+J): newest first, read by their texts;
    // Delete takes the selected logs out of the lot in one step, Enter goes to a log's row.
    TallyPanel *panel = startTally();
    for (const char *entry : {"24.3", "19,5*2", "23.6", "20"}) {
        QTest::keyClicks(panel->diameterEdit, QString::fromUtf8(entry));
        QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
    }
    // The pieces of the species and of the lot, beside their volumes.
    QAbstractItemModel *totals = Parts(*form_).totalsGrid->model();
    QCOMPARE(totals->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Кол-во, шт."));
    QCOMPARE(totals->index(0, 2).data(Qt::AccessibleTextRole).toString(), QStringLiteral("5"));
    QCOMPARE(Parts(*form_).lotPiecesLabel->text(), QStringLiteral("Всего 5 шт."));
    QVERIFY(Parts(*form_).grandTotalLabel->text().startsWith(
        QStringLiteral("Итого по всем породам: ")));
    QCOMPARE(Parts(*form_).journalAction->text(), QStringLiteral("&Журнал"));
    QCOMPARE(Parts(*form_).journalAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    Parts(*form_).journalAction->trigger();
    JournalDialog *journal = Parts(*form_).journalDialog;
    QVERIFY(journal->isVisible());
    QTableView *grid = journal->logGrid;
    QVERIFY(QTest::qWaitForWindowActive(journal));
    QCOMPARE(UnnamedControls(journal).join(u','), QString());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    QCOMPARE(grid->accessibleName(), QStringLiteral("Журнал пересчёта"));
    QAbstractItemModel *logs = grid->model();
    QCOMPARE(logs->rowCount(), 4);
    const auto shown = [&](int row) {
        QStringList texts;
        for (int c = 1; c < logs->columnCount(); ++c)
            texts.append(logs->index(row, c).data(Qt::AccessibleTextRole).toString());
        return texts.join(u'|');
    };
    QCOMPARE(logs->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Порода"));
    QCOMPARE(shown(0), QStringLiteral("Сосна|4.0|20.0 → 20|1"));
    QCOMPARE(shown(1), QStringLiteral("Сосна|4.0|23.6 → 24|1"));
    QCOMPARE(shown(2), QStringLiteral("Сосна|4.0|19.5 → 20|2"));
    QCOMPARE(shown(3), QStringLiteral("Сосна|4.0|24.3 → 24|1"));
    QCOMPARE(logs->headerData(3, Qt::Vertical).toInt(), 1); // the first log entered
    QVERIFY(QDateTime::fromString(logs->index(0, 0).data().toString(),
                                  QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                .isValid());

    // Enter on a log: its row is current in the grid (row 1: 24 cm; row 2: 20 cm).
    grid->setCurrentIndex(logs->index(1, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(form_->table().cursor().row(), 1);
    QCOMPARE(Parts(*form_).itemGrid->row(), 1);
    grid->setCurrentIndex(logs->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Enter);
    QCOMPARE(form_->table().cursor().row(), 2);
    QCOMPARE(Parts(*form_).itemGrid->row(), 2);

    // Delete on two logs of 20 cm (the newest, and two pieces of one entry): their row goes.
    grid->selectionModel()->select(logs->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->selectionModel()->select(logs->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // More than one log is taken only when the user says so.
    boxes_->answers = {false};
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(logs->rowCount(), 4);
    QCOMPARE(boxes_->texts().last(),
             QStringLiteral("confirm:Убрать из партии выбранные записи пересчёта: 2?"));
    boxes_->answers = {true};
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(journal->messageLabel->message(), QStringLiteral("Убрано записей: 2 (№ 2, 4), 3 шт."));
    QCOMPARE(journal->messageLabel->accessibleName(), journal->messageLabel->message());
    QCOMPARE(logs->rowCount(), 2);
    QCOMPARE(Parts(*form_).itemGrid->rowCount() - 1, 1);
    QCOMPARE(row(1)[CountCol], QStringLiteral("     2"));
    QCOMPARE(journal->windowTitle(), QStringLiteral("Журнал пересчёта: записей 2"));
    QCOMPARE(Parts(*form_).lotPiecesLabel->text(), QStringLiteral("Всего 2 шт."));
    // One step back brings both logs and their row, and says so.
    Parts(*form_).undoAction->trigger();
    QCOMPARE(logs->rowCount(), 4);
    QCOMPARE(journal->messageLabel->message(),
             QStringLiteral("Отменено: убрано записей: 2 (№ 2, 4), 3 шт."));
    QCOMPARE(Parts(*form_).statusMessage->message(), journal->messageLabel->message());
    QCOMPARE(shown(2), QStringLiteral("Сосна|4.0|19.5 → 20|2"));
    QCOMPARE(row(2)[CountCol], QStringLiteral("     3"));
    // "-24" in the panel takes the newest log of its class away.
    QTest::keyClicks(panel->diameterEdit, QStringLiteral("-24"));
    QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
    QCOMPARE(logs->rowCount(), 3);
    QCOMPARE(shown(2), QStringLiteral("Сосна|4.0|24.3 → 24|1"));
    journal->close();
}

void TestGridWindow::journalActsOnlyOnWhatIsSeen()
{
    // A log selected, the journal closed, 30 more logs: opened again, the journal shows the
    // newest log alone selected, and Delete takes that one, named, not the old one off screen.
    TallyPanel *panel = startTally();
    const auto enter = [&](const QString &text) {
        QTest::keyClicks(panel->diameterEdit, text);
        QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
    };
    for (int n = 0; n < 5; ++n)
        enter(QStringLiteral("24.%1").arg(n));
    Parts(*form_).journalAction->trigger();
    JournalDialog *journal = Parts(*form_).journalDialog;
    QTableView *grid = journal->logGrid;
    QAbstractItemModel *logs = grid->model();
    grid->selectionModel()->setCurrentIndex(logs->index(3, 0), QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    journal->close();
    for (int n = 0; n < 30; ++n)
        enter(QStringLiteral("20.%1").arg(n % 10));
    Parts(*form_).journalAction->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(journal));
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid->selectionModel()->selectedRows().front().row(), 0);
    QCOMPARE(grid->currentIndex().row(), 0);
    QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(logs->index(0, 0))));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(journal->messageLabel->message(),
             QStringLiteral("Убрана запись № 35: Сосна 4.0, 20.9 → 20"));
    QCOMPARE(form_->table().contents().logs().size(), 34);
    QCOMPARE(form_->table().contents().logs().front().hundredths, 2400); // the old log stays

    // A selection scrolled out of view is not taken.
    grid->selectionModel()->setCurrentIndex(logs->index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    grid->scrollToBottom();
    QVERIFY(!grid->viewport()->rect().intersects(grid->visualRect(logs->index(0, 0))));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(form_->table().contents().logs().size(), 34);
    QCOMPARE(journal->messageLabel->message(), QStringLiteral("Выберите запись в журнале"));
    journal->close();
}

void TestGridWindow::undoSaysWhatItDid()
{
    // After undo and redo the panel and the status line say what was undone or redone, not
    // what the last entry did.
    TallyPanel *panel = startTally();
    for (const char *entry : {"24.3", "24.6", "20.2"}) {
        QTest::keyClicks(panel->diameterEdit, QString::fromUtf8(entry));
        QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
    }
    QCOMPARE(panel->messageLabel->message(), QStringLiteral("Сосна 4.0 × 20 → 1 шт."));
    // Spoken at once, the focus staying in the input: a notification shown with the message
    // as its name (what Orca speaks from a Qt 6.4 window).
    const auto spoken = [](MessageLabel *label) {
        auto *notice = label->findChild<SpokenNotice *>();
        QAccessibleInterface *iface =
            notice ? QAccessible::queryAccessibleInterface(notice) : nullptr;
        return iface && notice->isVisible() && iface->role() == QAccessible::Notification
                   ? iface->text(QAccessible::Name)
                   : QString();
    };
    QCOMPARE(spoken(panel->messageLabel), panel->messageLabel->message());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel->diameterEdit));
    QTest::keyClick(panel->diameterEdit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(spoken(panel->messageLabel), QStringLiteral("Отменено: Сосна 4.0 × 20, 1 шт."));
    QVERIFY(spoken(Parts(*form_).statusMessage).isEmpty()); // said once, by the panel
    QCOMPARE(panel->messageLabel->message(), QStringLiteral("Отменено: Сосна 4.0 × 20, 1 шт."));
    QCOMPARE(Parts(*form_).statusMessage->message(), panel->messageLabel->message());
    QTest::keyClick(panel->diameterEdit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(panel->messageLabel->message(), QStringLiteral("Отменено: Сосна 4.0 × 24, 1 шт."));
    QTest::keyClick(panel->diameterEdit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(panel->messageLabel->message(), QStringLiteral("Повторено: Сосна 4.0 × 24, 1 шт."));
    QTest::keyClick(panel->diameterEdit, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(panel->messageLabel->message(), QStringLiteral("Повторено: Сосна 4.0 × 20, 1 шт."));
    QCOMPARE(Parts(*form_).statusMessage->message(), panel->messageLabel->message());
}

void TestGridWindow::speciesAndLengthTypedIntoTheTally()
{
    // Without leaving the input: "е24" counts a log of Ель, "/5" chooses the length 5.0 and
    // counts nothing; the panel's lists follow, the line under the input says the forms.
    TallyPanel *panel = startTally();
    QVERIFY(panel->hintLabel->text().contains(QStringLiteral("е24")));
    QCOMPARE(UnnamedControls(panel).join(u','), QString()); // every control read by its name
    QCOMPARE(panel->diameterEdit->accessibleDescription(), panel->hintLabel->text());
    const auto enter = [&](const QString &text) {
        panel->diameterEdit->insert(text); // typed: the test's keys are ASCII only
        QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
        return panel->messageLabel->message();
    };
    // The focus never leaves the input, also not for a moment while a new row is added: a
    // screen reader would read the grid's row instead of the entry's result.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel->diameterEdit));
    QSignalSpy focusMoves(qApp, &QApplication::focusChanged);
    QCOMPARE(enter(QStringLiteral("е24")), QStringLiteral("Ель 4.0 × 24 → 1 шт."));
    QCOMPARE(panel->speciesBox->currentText(), QStringLiteral("Ель"));
    QCOMPARE(enter(QStringLiteral("/5")), QStringLiteral("Длина 5.0"));
    QCOMPARE(panel->lengthBox->currentText(), QStringLiteral("5.0"));
    QCOMPARE(panel->diameterEdit->text(), QString());
    QCOMPARE(enter(QStringLiteral("20.6")), QStringLiteral("Ель 5.0 × 20 → 1 шт."));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel->diameterEdit));
    QCOMPARE(focusMoves.count(), 0);
    QCOMPARE(form_->table().contents().logs().size(), 2);
}

void TestGridWindow::tallyHeardWithoutLooking()
{
    // A sound for a log counted, a refusal, a log taken away (in the panel and in the journal);
    // a choice of species is silent. Turned off (remembered): only a refusal beeps, as before.
    QList<int> played;
    int beeps = 0;
    form_->tallySounds().player = [&](TallySounds::Sound sound) { played.append(sound); };
    form_->tallySounds().beep = [&] { ++beeps; };
    QAction *soundsAction = form_->findChild<QAction *>(QStringLiteral("TallySoundsItem"));
    QVERIFY(soundsAction && soundsAction->isChecked());
    QCOMPARE(soundsAction->text(), QStringLiteral("&Звуки пересчёта"));
    TallyPanel *panel = startTally();
    const auto enter = [&](const QString &text) {
        panel->diameterEdit->insert(text);
        QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
        panel->diameterEdit->clear();
    };
    for (const char *entry : {"24", "999", "20*2", "-20", "е"})
        enter(QString::fromUtf8(entry));
    QCOMPARE(played, (QList<int>{TallySounds::LogCounted, TallySounds::Refused,
                                 TallySounds::LogCounted, TallySounds::LogRemoved}));
    Parts(*form_).journalAction->trigger();
    QTest::keyClick(Parts(*form_).journalDialog->logGrid, Qt::Key_Delete);
    QCOMPARE(played.last(), int(TallySounds::LogRemoved));
    QCOMPARE(played.size(), 5);
    Parts(*form_).journalDialog->close();
    QCOMPARE(beeps, 0);

    soundsAction->trigger();
    enter(QStringLiteral("24"));
    enter(QStringLiteral("999"));
    QCOMPARE(played.size(), 5);
    QCOMPARE(beeps, 1);
    MainWindow again;
    QVERIFY(!again.tallySounds().enabled());
    QVERIFY(!again.findChild<QAction *>(QStringLiteral("TallySoundsItem"))->isChecked());
    soundsAction->trigger(); // on again, for the tests after
}

void TestGridWindow::distributionFollowsTheLot()
{
    // Logs of two species, one row counted by hand: the table, the means and the chart of the
    // pieces by class, as the report's tally sheet has them; the window follows the lot.
    TallyPanel *panel = startTally();
    const auto enter = [&](int species, const QString &text) {
        panel->speciesBox->setCurrentIndex(species);
        QTest::keyClicks(panel->diameterEdit, text);
        QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
    };
    enter(0, "24.3");
    enter(0, "19,5*2");
    enter(1, "23.1");
    QCOMPARE(Parts(*form_).distributionAction->text(),
             QStringLiteral("&Распределение по диаметрам…"));
    Parts(*form_).distributionAction->trigger();
    DistributionDialog *dialog = Parts(*form_).distributionDialog;
    QVERIFY(dialog->isVisible());
    QCOMPARE(UnnamedControls(dialog).join(u','), QString());
    const auto table = [&] {
        QStringList rows;
        QAbstractItemModel *model = dialog->classGrid->model();
        QStringList headings;
        for (int c = 0; c < model->columnCount(); ++c)
            headings.append(model->headerData(c, Qt::Horizontal).toString());
        rows.append(headings.join(u'|'));
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells.append(model->index(r, c).data(Qt::DisplayRole).toString());
            rows.append(cells.join(u'|'));
        }
        return rows;
    };
    QCOMPARE(table(), (QStringList{"Диаметр, см|Сосна|Ель|Всего", "20|2||2", "24|1|1|2",
                                   "Всего|3|1|4", "Средний диаметр, см|21.1|23.1|21.6"}));
    QCOMPARE(dialog->meansLabel->text(),
             QStringLiteral("Сосна: средний диаметр 21.1 см по замерам\n"
                            "Ель: средний диаметр 23.1 см по замерам\n"
                            "Партия: средний диаметр 21.6 см по замерам"));
    QCOMPARE(dialog->chartView->chart()->title(),
             QStringLiteral("Количество брёвен по ступеням толщины, шт."));
    const auto *bars = qobject_cast<QBarSeries *>(dialog->chartView->chart()->series().value(0));
    QVERIFY(bars);
    QCOMPARE(bars->count(), 2);
    QCOMPARE(bars->barSets()[0]->label(), QStringLiteral("Сосна"));
    QCOMPARE(bars->barSets()[0]->at(0), 2.0);
    QCOMPARE(bars->barSets()[1]->at(1), 1.0);

    // Counted by hand: the row's pieces at their class; the window follows.
    form_->table().selectCell(CountCol, 1);
    form_->table().setCount(3); // the 24 cm row of Сосна: two pieces more than its one log
    QTRY_COMPARE(table().value(2), QStringLiteral("24|3|1|4"));
    QCOMPARE(dialog->meansLabel->text().section(u'\n', 0, 0),
             QStringLiteral("Сосна: средний диаметр 22.3 см по замерам (3 шт.) и ступеням "
                            "(2 шт.)"));
    dialog->close();
}

void TestGridWindow::tallyThroughThePanelKeys()
{
    // Some hundreds of logs typed into the panel ("19,5" Enter, "24*3" Enter): the rows and the
    // totals are those of the same lot counted independently.
    Parts(*form_).roundwoodAction->trigger();
    QVERIFY(!Parts(*form_).tallyPanel->isVisible());
    QCOMPARE(Parts(*form_).tallyAction->text(), QStringLiteral("&Пересчёт"));
    Parts(*form_).itemGrid->setFocus();
    QTest::keyClick(Parts(*form_).itemGrid, Qt::Key_T, Qt::ControlModifier);
    TallyPanel *panel = Parts(*form_).tallyPanel;
    QVERIFY(panel->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel->diameterEdit));
    QCOMPARE(panel->diameterEdit->accessibleName(), QStringLiteral("Диаметр, см"));
    QCOMPARE(panel->speciesBox->accessibleName(), QStringLiteral("Порода"));
    QCOMPARE(panel->lengthBox->accessibleName(), QStringLiteral("Длина"));
    QCOMPARE(panel->speciesBox->currentText(), QStringLiteral("Сосна")); // from the current row
    QCOMPARE(panel->lengthBox->currentText(), QStringLiteral("4.0"));

    // Unit volumes of the fixture in ten-thousandths, by length and class.
    const QMap<QPair<QString, int>, int> unit{
        {{"4.0", 20}, 1900}, {{"5.0", 20}, 2400}, {{"4.0", 24}, 2600}, {{"5.0", 24}, 3300}};
    using Key = std::tuple<QString, QString, int>;
    QList<Key> order; // the table's first row is no log: the first log takes its place
    QMap<Key, int> counts;
    const QStringList measured{"19", "19,5", "20", "20.9", "23", "23,4", "24", "24.99"};
    QRandomGenerator random(11);
    for (int log = 0; log < 300; ++log) {
        const int species = random.bounded(3);
        const int length = random.bounded(2);
        panel->speciesBox->setCurrentIndex(species);
        panel->lengthBox->setCurrentIndex(length);
        const QString text = measured[random.bounded(measured.size())];
        const int pieces = random.bounded(8) == 0 ? 2 + random.bounded(150) : 1;
        QTest::keyClicks(panel->diameterEdit,
                         pieces > 1 ? text + QStringLiteral("*%1").arg(pieces) : text);
        QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
        const Key key{Species[species], length == 0 ? "4.0" : "5.0",
                      text.startsWith(u'2') && text >= QStringLiteral("23") ? 24 : 20};
        if (!counts.contains(key))
            order.append(key);
        counts[key] += pieces;
        QVERIFY(panel->diameterEdit->text().isEmpty()); // taken: ready for the next log
        QCOMPARE(panel->messageLabel->message(), QStringLiteral("%1 %2 × %3 → %4 шт.")
                                                     .arg(std::get<0>(key), std::get<1>(key))
                                                     .arg(std::get<2>(key))
                                                     .arg(counts[key]));
    }
    long long total = 0;
    QCOMPARE(Parts(*form_).itemGrid->rowCount() - 1, order.size());
    for (qsizetype r = 0; r < order.size(); ++r) {
        const auto &[species, length, diameter] = order[r];
        const int count = counts[order[r]];
        const int volume = unit[{length, diameter}];
        total += static_cast<long long>(volume) * count;
        QCOMPARE(
            row(static_cast<int>(r) + 1),
            (QStringList{species, length, QString::number(diameter),
                         QString::number(count).rightJustified(6),
                         QString::number(volume / 10000.0, 'f', 2),
                         QString::number(volume * static_cast<long long>(count) / 10000.0, 'f', 4)
                             .rightJustified(12)}));
    }
    QCOMPARE(Parts(*form_).grandTotalLabel->text(), GrandTotalLine(total / 10000.0));

    // A diameter the table has no class for: refused, the text kept, nothing changed.
    const int rows = Parts(*form_).itemGrid->rowCount();
    QTest::keyClicks(panel->diameterEdit, QStringLiteral("30"));
    QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
    QCOMPARE(panel->diameterEdit->text(), QStringLiteral("30"));
    QCOMPARE(panel->messageLabel->message(),
             QStringLiteral("Диаметра 30 см нет в таблице (20–24 см)"));
    QCOMPARE(Parts(*form_).itemGrid->rowCount(), rows);

    // Each entry is one step back; Escape hides the panel and the grid has the focus again.
    Parts(*form_).undoAction->trigger();
    QVERIFY(Parts(*form_).itemGrid->rowCount() == rows ||
            Parts(*form_).itemGrid->rowCount() == rows - 1);
    QTest::keyClick(panel->diameterEdit, Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
    QVERIFY(!Parts(*form_).tallyAction->isChecked());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Parts(*form_).itemGrid));
}

void TestGridWindow::typingWithPausesEndsOnWhatIsShown()
{
    // Gloves: "кл", "л", "бе", "г", "яс" with pauses. Each pause starts a new search, so Ясень is
    // what the list shows at the end, and what the cell gets.
    Parts(*form_).roundwoodAction->trigger();
    clickCell(0, 1);
    PickList *list = Parts(*form_).pickList;
    list->setFocus();
    typeParts(list, {"кл", "л", "бе", "г", "яс"}, PickList::TypeAheadPauseMs + 100);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Ясень"));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(Parts(*form_).itemGrid->cell(0, 1), QStringLiteral("Ясень"));
    QVERIFY(Parts(*form_).statusMessage->message().isEmpty());
    Parts(*form_).undoAction->trigger(); // one step for the whole typing
    QCOMPARE(Parts(*form_).itemGrid->cell(0, 1), QStringLiteral("Сосна"));

    // What was typed after the last pause matches nothing shown: the value from before stays.
    clickCell(0, 1);
    list->setFocus();
    typeParts(list, {"я", "ю"}, PickList::TypeAheadPauseMs + 100);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(Parts(*form_).itemGrid->cell(0, 1), QStringLiteral("Сосна"));
    QCOMPARE(Parts(*form_).statusMessage->message(), QStringLiteral("нет значения «яю» в списке"));
}

void TestGridWindow::panelListsChooseByTypedValue()
{
    WriteTableFile(tabDir() + "vkrug.tab",
                   "Д\t6.0\t6.1\t6.5\r\n20\t0.19\t0.20\t0.21\r\n24\t0.26\t0.27\t0.28\r\n");
    Parts(*form_).roundwoodAction->trigger();
    Parts(*form_).tallyAction->trigger();
    TallyPanel *panel = Parts(*form_).tallyPanel;
    QCOMPARE(panel->lengthBox->currentText(), QStringLiteral("6.0"));

    // Alt+Д, then "6": 6.0 is 6, so the choice stays; Qt's own search would go on to 6.1.
    QTest::sendKeyEvent(QTest::Click, panel->diameterEdit, Qt::Key(0x0414), QStringLiteral("д"),
                        Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel->lengthBox));
    typeParts(panel->lengthBox, {"6"}, 0);
    QCOMPARE(panel->lengthBox->currentText(), QStringLiteral("6.0"));
    typeParts(panel->lengthBox, {"6"}, QApplication::keyboardInputInterval() + 100);
    QCOMPARE(panel->lengthBox->currentText(), QStringLiteral("6.0"));
    typeParts(panel->lengthBox, {"6.5"}, QApplication::keyboardInputInterval() + 100);
    QCOMPARE(panel->lengthBox->currentText(), QStringLiteral("6.5"));
    typeParts(panel->lengthBox, {"6.1"}, 0);
    QCOMPARE(panel->lengthBox->currentText(), QStringLiteral("6.1"));

    // The species by its beginning; the typed text grows while the keys come quickly.
    panel->speciesBox->setFocus();
    typeParts(panel->speciesBox, {"ли"}, QApplication::keyboardInputInterval() + 100);
    QCOMPARE(panel->speciesBox->currentText(), QStringLiteral("Лиственница"));
    typeParts(panel->speciesBox, {"лип"}, 0);
    QCOMPARE(panel->speciesBox->currentText(), QStringLiteral("Липа"));

    // The log lands in the row of what is shown.
    QTest::keyClicks(panel->diameterEdit, QStringLiteral("20"));
    QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
    QCOMPARE(panel->messageLabel->message(), QStringLiteral("Липа 6.1 × 20 → 1 шт."));
    QCOMPARE(row(1).mid(0, 4), (QStringList{"Липа", "6.1", "20", "     1"}));
}

void TestGridWindow::undoKeysInThePanelAreTheLots()
{
    Parts(*form_).roundwoodAction->trigger();
    Parts(*form_).tallyAction->trigger();
    TallyPanel *panel = Parts(*form_).tallyPanel;
    QLineEdit *edit = panel->diameterEdit;
    for (const char *log : {"24", "20"}) {
        QTest::keyClicks(edit, QString::fromLatin1(log));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QCOMPARE(Parts(*form_).itemGrid->rowCount() - 1, 2);

    // Ctrl+Z takes the last log back, not the field's text: Enter then counts nothing.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Parts(*form_).itemGrid->rowCount() - 1, 1);
    QVERIFY(edit->text().isEmpty());
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(Parts(*form_).itemGrid->rowCount() - 1, 1);
    QCOMPARE(row(1).mid(0, 4), (QStringList{"Сосна", "4.0", "24", "     1"}));

    // Redo by either key; a text being typed goes with the step.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Parts(*form_).itemGrid->rowCount() - 1, 2);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("2"));
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Parts(*form_).itemGrid->rowCount() - 1, 2);
    QVERIFY(edit->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
}

namespace {

// Whether a screen reader walking the window's tree finds an object of that name.
bool inTheTree(QAccessibleInterface *node, const QString &name, int depth = 0)
{
    if (!node || depth > 30)
        return false;
    if (node->text(QAccessible::Name) == name)
        return true;
    for (int i = 0; i < node->childCount(); ++i)
        if (inTheTree(node->child(i), name, depth + 1))
            return true;
    return false;
}

} // namespace

void TestGridWindow::messagesAreHeardAndKeepTheWindowsSize()
{
    form_->resize(660, form_->height());
    const int width = form_->width();
    // (Without a display no screen reader listens, and Qt tells no changes: the installed
    // program's test hears them over the accessibility bus.)
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form_.get());

    // The status line's message is its own line's name.
    Parts(*form_).roundwoodAction->trigger();
    clickCell(2, 1);
    Parts(*form_).pickList->setFocus();
    QTest::keyClicks(Parts(*form_).pickList, QStringLiteral("25"));
    QTest::keyClick(Parts(*form_).pickList, Qt::Key_Return);
    const QString refusal = QStringLiteral("нет значения «25» в списке");
    QCOMPARE(Parts(*form_).statusMessage->message(), refusal);
    QCOMPARE(
        QAccessible::queryAccessibleInterface(Parts(*form_).statusMessage)->text(QAccessible::Name),
        refusal);
    QVERIFY(inTheTree(window, refusal));
    // A hover over a menu item (a status tip) leaves it.
    QStatusTipEvent tip(QStringLiteral("подсказка"));
    QApplication::sendEvent(form_.get(), &tip);
    QStatusTipEvent noTip{QString()};
    QApplication::sendEvent(form_.get(), &noTip);
    QCOMPARE(Parts(*form_).statusMessage->message(), refusal);
    QVERIFY(Parts(*form_).statusMessage->isVisible());

    // The grand total as it changes.
    clickItem(QStringLiteral("24"));
    QVERIFY(inTheTree(window, Parts(*form_).grandTotalLabel->text()));

    // The tally's outcome, a long refusal too: heard whole, shown cut, the window as it was.
    Parts(*form_).tallyAction->trigger();
    TallyPanel *panel = Parts(*form_).tallyPanel;
    const QString longText = QString(20, u'9');
    QTest::keyClicks(panel->diameterEdit, longText);
    QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
    const QString message = panel->messageLabel->message();
    QVERIFY2(message.contains(longText), qPrintable(message));
    QCOMPARE(QAccessible::queryAccessibleInterface(panel->messageLabel)->text(QAccessible::Name),
             message);
    QVERIFY(inTheTree(window, message));
    QCOMPARE(form_->width(), width);
    Parts(*form_).statusMessage->setMessage(message + message + message);
    QApplication::processEvents();
    QCOMPARE(form_->width(), width);
    QVERIFY(Parts(*form_).statusMessage->text().endsWith(u'…'));
    QCOMPARE(Parts(*form_).statusMessage->toolTip(), message + message + message);

    QTest::keyClick(panel->diameterEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(panel->diameterEdit, QStringLiteral("24"));
    QTest::keyClick(panel->diameterEdit, Qt::Key_Return);
    QCOMPARE(panel->messageLabel->message(), QStringLiteral("Сосна 4.0 × 24 → 2 шт."));
    QCOMPARE(panel->messageLabel->text(), panel->messageLabel->message()); // room enough
    QVERIFY(panel->messageLabel->toolTip().isEmpty());
    QVERIFY(inTheTree(window, panel->messageLabel->message()));
}

QTEST_MAIN(TestGridWindow)
#include "tst_gridwindow.moc"
