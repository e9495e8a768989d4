// The main window at start-up: its layout, menu, hidden controls, the lists filled at start,
// the information dialog, the board commands and "Выход". Runs offscreen with a tab/ fixture
// beside the test executable.

#include <clocale>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "windowparts.h"

#include "app/aboutdialog.h"
#include "app/exportcontroller.h"
#include "app/lotdocument.h"
#include "app/mainwindow.h"
#include "app/messageboxes.h"
#include "app/picklist.h"
#include "app/stringgrid.h"
#include "app/translations.h"
#include "boards/boarddialog.h"
#include "installedboxes.h"
#include "tablefixture.h"
#include "worktable/worktable.h"

// Tests that need a main window build their own, so what passes between tests is the species file,
// which init() rewrites, and process-wide state such as the locale and installed translators.
// Where a test also declares an InstalledBoxes, that object records the message boxes the program
// raises, and the test reads them back from it.
class TestStartWindow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();

    void layout_data();
    void layout();
    void windowAndGrids();
    void menu();
    void formCreateFillsTheLists();
    void missingSpeciesList();
    void aboutBox();
    void boardCommandsShowTheDialogsModally();
    void exitClosesWithoutAQuestion();
    void toolkitTextsAreRussian();
    void realMessageBoxes();

  private:
    // The path lies beside the test executable because the window looks there:
    // missingSpeciesList() expects the error text to name exactly this file.
    QString speciesPath() const
    {
        return QCoreApplication::applicationDirPath() + "/tab/porods.tab";
    }
};

// setlocale() returns null when the locale is not installed, and a failure here keeps the whole
// test object from running. Without a comma locale in force, the decimal point check in
// formCreateFillsTheLists() would pass without proving anything.
void TestStartWindow::initTestCase()
{
    // Regional settings with a comma must not reach the program's numbers.
    QVERIFY2(std::setlocale(LC_ALL, "ru_RU.UTF-8"), "the ru_RU.UTF-8 locale is not installed");
}

// Runs before each test function and before each data row, so missingSpeciesList() may delete the
// file without harming the tests after it.
void TestStartWindow::init()
{
    WriteTableFile(speciesPath(), QStringLiteral("Сосна\r\nЕль\r\nБерёза\r\n"));
}

// Positions are relative to the parent widget. The tool buttons are 25 wide but stand 24 apart, so
// neighbours share one pixel column: the first covers x 8 to 32 and the next starts at 32. The
// blocks below the item grid are 7 pixels apart: 24 + 201 = 225 against 232, and 232 + 129 = 361
// against 368.
void TestStartWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("delete button") << "SpeedButton2" << QRect(8, 0, 25, 25);
    QTest::newRow("insert button") << "SpeedButton1" << QRect(32, 0, 25, 25);
    QTest::newRow("export button") << "btnExport1" << QRect(56, 0, 25, 25);
    QTest::newRow("item grid") << "SGrid" << QRect(8, 24, 481, 201);
    QTest::newRow("pick list") << "WorkLB" << QRect(496, 0, 137, 393);
    QTest::newRow("totals grid") << "SGridItogs" << QRect(8, 232, 481, 129);
    QTest::newRow("total line") << "ST1" << QRect(8, 368, 481, 24);
}

// Controls are found by object name, so renaming one in the window breaks its row here.
void TestStartWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    MainWindow form;
    auto *control = form.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // isHidden() is true for a control hidden on its own account. isVisible() would prove nothing
    // here, since it is false for every child of a window that has not been shown.
    QVERIFY(control->isHidden()); // only the menu bar is there before a material is chosen
}

void TestStartWindow::windowAndGrids()
{
    // Declared before the window so that boxes raised inside the MainWindow constructor are
    // recorded too; the isEmpty() check below therefore covers construction as well as showing.
    InstalledBoxes boxes;
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Дербаль v. 2.0"));
    QCOMPARE(form.centralWidget()->size(), QSize(640, 402));
    QCOMPARE(form.minimumSize(), form.maximumSize()); // the border cannot be dragged
    QVERIFY(Parts(form).materialLabel->text().isEmpty());
    QCOMPARE(Parts(form).materialLabel->pos(), QPoint(91, 4));
    QCOMPARE(Parts(form).materialLabel->font().pixelSize(), 13);
    QCOMPARE(Parts(form).grandTotalLabel->font().pixelSize(), 16);
    QVERIFY(boxes.boxes.isEmpty());

    // A click on a button without a focus policy leaves the keyboard focus where it was. The
    // accessible name must equal the tooltip, so the two texts have to change together.
    for (QToolButton *b :
         {Parts(form).insertRowButton, Parts(form).deleteRowButton, Parts(form).exportButton}) {
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QVERIFY(!b->toolTip().isEmpty());
        QCOMPARE(b->accessibleName(), b->toolTip());
    }
    QCOMPARE(Parts(form).deleteRowButton->toolTip(), QStringLiteral("Удалить текущую строку"));
    QCOMPARE(Parts(form).insertRowButton->toolTip(), QStringLiteral("Вставить новую строку"));
    QCOMPARE(Parts(form).exportButton->toolTip(), QStringLiteral("Экспорт в Excel"));
    // At start the grid holds nothing but its heading row, so there is no row to delete; menu()
    // expects the same of the matching menu command.
    QVERIFY(!Parts(form).deleteRowButton->isEnabled());

    // The widths add up to 471 in a grid 481 wide. The horizontal scroll bar is switched off, so
    // columns widened past the frame would be cut off with no bar to reach them.
    const int widths[] = {77, 63, 77, 58, 96, 100};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(Parts(form).itemGrid->columnWidth(c), widths[c]);
    QCOMPARE(Parts(form).totalsGrid->columnWidth(0), 243);
    QCOMPARE(Parts(form).totalsGrid->columnWidth(1), 142);
    QCOMPARE(Parts(form).itemGrid->verticalHeader()->defaultSectionSize(), 18);
    QCOMPARE(Parts(form).itemGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(Parts(form).itemGrid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(Parts(form).totalsGrid->focusPolicy(), Qt::ClickFocus); // not a tab stop
    QCOMPARE(Parts(form).itemGrid->accessibleName(), QStringLiteral("Таблица лесоматериалов"));
    QCOMPARE(Parts(form).pickList->accessibleName(), QStringLiteral("Список выбора"));

    // Tab goes from the grid to the pick list.
    Parts(form).itemGrid->show();
    // Both controls start hidden, and Qt gives the focus to visible widgets and passes over hidden
    // ones on Tab, so they must be shown before the key is sent.
    Parts(form).pickList->show();
    Parts(form).itemGrid->setFocus();
    // A table view with tab key navigation turned on would move to the next cell instead; this
    // pins that Tab leaves the grid, and that the totals grid does not catch it.
    QTest::keyClick(Parts(form).itemGrid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Parts(form).pickList));
}

void TestStartWindow::menu()
{
    MainWindow form;
    QStringList bar;
    // The bar is compared in order and to the letter, including the blank after "&? ". actions()
    // also returns invisible entries, which is why "&Таблица" is in the list although the check
    // further down finds that menu hidden.
    for (QAction *a : Parts(form).mainMenu->actions())
        bar.append(a->text());
    QCOMPARE(bar, (QStringList{"&Файл", "&Правка", "&? ", "&Материал", "&Таблица", "Выход"}));
    QVERIFY(!Parts(form).exitAction->menu()); // "Выход" is a command in the bar itself

    QStringList lots;
    // PortableText gives "Ctrl+O" whatever the interface language is. A separator has neither text
    // nor shortcut and so comes out as a bare "=".
    for (QAction *a : Parts(form).fileMenu->actions())
        lots.append(a->text() + u'=' + a->shortcut().toString(QKeySequence::PortableText));
    QCOMPARE(lots, (QStringList{
                       "&Открыть партию…=Ctrl+O", "&Недавние партии=", "&Сохранить партию=Ctrl+S",
                       "Сохранить партию &как…=Ctrl+Shift+S", "=", "&Импорт замеров…=Ctrl+I",
                       "Сведения о &партии…=", "Сохранить о&тчёт…="}));
    QVERIFY(!Parts(form).saveLotAction->isEnabled()); // nothing to save before the first material

    QStringList materials;
    // The object names are pinned along with the texts and their order. The double blank inside
    // "Мелкотоварная  древесина" is part of the expected text.
    for (QAction *a : Parts(form).materialMenu->actions())
        materials.append(a->objectName() + u'=' + a->text());
    QCOMPARE(materials,
             (QStringList{"N16=&Хлысты", "N2=&Круглые лесоматериалы", "N5=&Жерди",
                          "N8=&Мелкотоварная  древесина", "N3=&Технологические дрова",
                          "N6=&Необрезная доска", "N7=&Обрезная доска и острокантный брус"}));
    QCOMPARE(Parts(form).aboutAction->text(), QStringLiteral("О программе..."));

    QVERIFY(!Parts(form).tableMenu->menuAction()->isVisible());
    QCOMPARE(Parts(form).insertRowAction->text(), QStringLiteral("&Вставить ещё одну строку"));
    QCOMPARE(Parts(form).insertRowAction->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    // The two row commands differ although their menu is hidden: inserting is enabled from the
    // start, deleting is not.
    QVERIFY(Parts(form).insertRowAction->isEnabled());
    QCOMPARE(Parts(form).deleteRowAction->text(), QStringLiteral("&Удалить текущую строку"));
    QCOMPARE(Parts(form).deleteRowAction->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    QVERIFY(!Parts(form).deleteRowAction->isEnabled());
}

void TestStartWindow::formCreateFillsTheLists()
{
    // initTestCase() has put a comma locale in force, so this call has something to undo. The
    // check comes after the window is built, which also shows that building it does not bring the
    // comma back.
    UsePointForNumbers(); // as the program does at start
    MainWindow form;
    QCOMPARE(std::localeconv()->decimal_point, QByteArray("."));

    QCOMPARE(Parts(form).itemGrid->rowCount(), 1);
    QStringList headings;
    // cell() takes the column first and then the row; the headings are ordinary cells of row 0, so
    // a grid without data has a row count of 1.
    for (int c = 0; c < 6; ++c)
        headings.append(Parts(form).itemGrid->cell(c, 0));
    QCOMPARE(headings, (QStringList{"Порода", "Длина, м.", "Диаметр, см.", "Кол-во, ед.",
                                    "Объём ед., м.куб.", "Объём всех, м.куб."}));

    QCOMPARE(form.table().lists().species().items, (QStringList{"Сосна", "Ель", "Берёза"}));
    // Indexes count from zero, so 1 means that the second name, "Ель", is the one selected.
    QCOMPARE(form.table().lists().species().itemIndex, 1);
    QCOMPARE(Parts(form).pickList->count(), 3);
    QCOMPARE(Parts(form).pickList->item(2)->text(), QStringLiteral("Берёза"));
    // Entry i holds the number i + 1, padded with blanks on the left to six characters: five
    // blanks and "1", four and "10", three and "100".
    QCOMPARE(form.table().lists().counts().count(), 100);
    QCOMPARE(form.table().lists().counts().at(0), QStringLiteral("     1"));
    QCOMPARE(form.table().lists().counts().at(9), QStringLiteral("    10"));
    QCOMPARE(form.table().lists().counts().at(99), QStringLiteral("   100"));
    QVERIFY(!form.returnFocusToGrid);

    // No material has been chosen yet, so there is no table path, the whips mode is off and the
    // category number is 0.
    QVERIFY(form.table().lists().tablePath().isEmpty());
    QVERIFY(!form.table().lists().whips());
    QCOMPARE(form.table().cursor().categoryNumber(), 0);
}

void TestStartWindow::missingSpeciesList()
{
    // The file must go before the window is built, because the constructor is what reads it.
    QFile::remove(speciesPath());
    InstalledBoxes boxes;
    MainWindow form;
    // A failed QCOMPARE leaves the test function, so the size check also guards the indexing of
    // boxes[0] below.
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].kind, QStringLiteral("error"));
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Не найден файл \"%1\"").arg(speciesPath()));
    // The later steps are skipped, and the window still opens.
    QCOMPARE(Parts(form).pickList->count(), 0);
    // The counts are plain numbers that do not come from the file, yet they are missing too: they
    // are filled after the species list, and its failure ends that sequence. The heading row is
    // still there.
    QCOMPARE(form.table().lists().counts().count(), 0);
    QCOMPARE(Parts(form).itemGrid->rowCount(), 1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

void TestStartWindow::aboutBox()
{
    AboutDialog about;
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(about.size(), QSize(384, 243));
    QCOMPARE(about.panel->geometry(), QRect(8, 16, 369, 193));
    QCOMPARE(about.emblem->geometry(), QRect(8, 8, 200, 78));
    QVERIFY(!about.emblem->pixmap().isNull());
    QCOMPARE(about.productName->text(), QStringLiteral("Дербаль"));
    QVERIFY(about.productName->font().bold());
    QCOMPARE(about.productName->font().pixelSize(), 16);
    QCOMPARE(about.versionLine->text(), QStringLiteral("Version 2.0, 2009."));
    QCOMPARE(about.versionLine->pos(), QPoint(136, 136));
    QCOMPARE(about.okButton->text(), QStringLiteral("Уже прочитали"));
    QCOMPARE(about.okButton->geometry(), QRect(143, 212, 106, 25));
    QVERIFY(about.okButton->isDefault());

    // The only texts the dialog shows.
    QStringList texts;
    // findChildren() searches all levels, so labels inside the panel are found as well. Labels
    // with empty text, such as one that shows a picture, are left out.
    for (QLabel *label : about.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts.append(label->text());
    // Sorting makes the result independent of the order in which the labels were created; the
    // Latin "V" sorts before the Cyrillic "Д".
    texts.sort();
    QCOMPARE(texts, (QStringList{"Version 2.0, 2009.", "Дербаль"}));

    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The key goes to the dialog itself, which passes Return on to its default button. The
    // Accepted result tells this from closing by Escape, which would give Rejected.
    QTest::keyClick(&about, Qt::Key_Return);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void TestStartWindow::boardCommandsShowTheDialogsModally()
{
    // The dialogs are children of the window but live on the stack. Declared after it, they are
    // destroyed first and detach themselves; in the reverse order the window's destructor would
    // try to delete them.
    MainWindow form;
    BoardDialog doski(UnedgedBoardForm(), &form);
    BoardDialog doski1(EdgedBoardForm(), &form);
    AboutDialog about(&form);
    form.setDialogs(&doski, &doski1, &about);
    form.show();

    struct Case {
        QAction *action;
        QDialog *dialog;
    };
    for (const Case &c :
         {Case{Parts(form).unedgedBoardsAction, &doski},
          Case{Parts(form).edgedBoardsAction, &doski1}, Case{Parts(form).aboutAction, &about}}) {
        bool wasModal = false;
        QPoint offCentre;
        // Queued before trigger(), because a modal dialog keeps trigger() from returning and the
        // timer then fires in the dialog's own event loop. If a command opened its dialog without
        // waiting, the check would run before the timer and wasModal would still be false.
        QTimer::singleShot(0, c.dialog, [&] {
            wasModal = c.dialog->isVisible() && c.dialog->isModal();
            // Measured while the dialog is open. The tolerance below allows for the rounding of a
            // rectangle's centre: an offset of (1, 0) passes, while (1, 1) has length 2 and fails.
            offCentre = c.dialog->frameGeometry().center() -
                        c.dialog->screen()->availableGeometry().center();
            c.dialog->close();
        });
        c.action->trigger();
        QVERIFY2(wasModal, qPrintable(c.dialog->objectName()));
        // Every dialog opens in the middle of the screen.
        QVERIFY2(offCentre.manhattanLength() <= 1, qPrintable(c.dialog->objectName()));
        QVERIFY(!c.dialog->isVisible());
    }
}

// No material has been chosen here, so the test covers leaving an empty program: the window closes
// and no box is recorded.
void TestStartWindow::exitClosesWithoutAQuestion()
{
    InstalledBoxes boxes;
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Parts(form).exitAction->trigger();
    QVERIFY(!form.isVisible());
    QVERIFY(boxes.boxes.isEmpty());
}

void TestStartWindow::toolkitTextsAreRussian()
{
    // The translators stay installed for the rest of the run, so realMessageBoxes(), which comes
    // later, expects its English captions and buttons with the Russian texts loaded.
    QVERIFY2(InstallQtRussianTranslations(), "qt6-translations-l10n is not installed");
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Копировать"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));

    // The English texts of the standard dialogs stay English.
    WidgetMessageBoxes boxes;
    QString caption;
    QStringList buttons;
    // The call to warning() blocks until its box is closed, so the inspection is queued first and
    // runs inside the box's event loop.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            buttons.append(b->text());
        box->close();
    });
    boxes.warning(QStringLiteral("Проверка"));
    QCOMPARE(caption, QStringLiteral("Warning"));
    QCOMPARE(buttons, QStringList{"OK"});
}

void TestStartWindow::realMessageBoxes()
{
    WidgetMessageBoxes boxes;
    // Holds copies, because the box itself is gone by the time the comparisons run.
    struct Seen {
        QString caption, text;
        QStringList buttons;
        QString defaultButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    // Looks at the box that opens and answers it with a key.
    auto answer = [](Seen &seen, int key) {
        // The key is captured by value because answer() has returned before the timer fires. The
        // Seen object is captured by reference and must outlive the box call that follows.
        QTimer::singleShot(0, [&seen, key] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen.caption = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            for (QAbstractButton *b : box->buttons())
                seen.buttons.append(b->text());
            seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, static_cast<Qt::Key>(key));
        });
    };

    Seen confirmEscape;
    // Escape must mean No even though Yes is the default button; the next case shows that Enter
    // takes that default and gives true.
    answer(confirmEscape, Qt::Key_Escape);
    QVERIFY(!boxes.confirm(QStringLiteral("Удалить таблицу?")));
    QCOMPARE(confirmEscape.caption, QStringLiteral("Confirm"));
    QCOMPARE(confirmEscape.text, QStringLiteral("Удалить таблицу?"));
    QCOMPARE(confirmEscape.icon, QMessageBox::Question);
    QCOMPARE(confirmEscape.buttons, (QStringList{"&Yes", "&No"}));
    QCOMPARE(confirmEscape.defaultButton, QStringLiteral("&Yes"));

    Seen confirmEnter;
    answer(confirmEnter, Qt::Key_Return);
    QVERIFY(boxes.confirm(QStringLiteral("Удалить таблицу?")));

    // The title-bar button answers No: the lot stays.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    QVERIFY(!boxes.confirm(QStringLiteral("Удалить таблицу?")));

    Seen error;
    // With a single OK button Qt treats that button as the escape button too, so Escape is enough
    // to close the box.
    answer(error, Qt::Key_Escape);
    boxes.error(QStringLiteral("Floating point overflow."));
    QCOMPARE(error.caption, ApplicationTitle());
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.buttons, QStringList{"OK"});

    Seen plain;
    answer(plain, Qt::Key_Return);
    boxes.plain(QStringLiteral("Не найден файл: x"));
    // Error and plain boxes carry the program's title, unlike the fixed "Confirm" and "Warning"
    // captions, and a plain box differs from an error by having no icon.
    QCOMPARE(plain.caption, ApplicationTitle());
    QCOMPARE(plain.icon, QMessageBox::NoIcon);
    QCOMPARE(plain.text, QStringLiteral("Не найден файл: x"));
}

// Creates a QApplication, which the widgets need. The class is declared in this source file, so
// its generated moc code has to be included after it.
QTEST_MAIN(TestStartWindow)
#include "tst_startwindow.moc"
