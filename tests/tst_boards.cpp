// The board volume dialogs, driven by typing into their real fields offscreen.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "boards/boarddialog.h"
#include "boards/boardvolumes.h"
#include "common/errors.h"
#include "installedboxes.h"

namespace {

// Replaces the field's text by typing, one character at a time, as a user does.
void typeInto(QLineEdit *field, const QString &text)
{
    // Qt Test sends the keys to the field one by one, so the dialog sees each state on the way:
    // first an empty field, then every prefix of the text.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    // The comparison shows that the field took the text unaltered. On failure it leaves only this
    // helper: the test is marked failed, but its caller goes on.
    QCOMPARE(field->text(), text);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The tests share no members; each builds its own dialogs, so the order of running
// does not matter.
class TestBoards : public QObject {
    Q_OBJECT
  private slots:
    void refusedFieldsSayWhy_data();
    void refusedFieldsSayWhy();
    void volumes_data();
    void volumes();
    void volumeFaults();
    void unedged_data();
    void unedged();
    void edged_data();
    void edged();
    void floatingPointFaults_data();
    void floatingPointFaults();
    void dialogsLookAndOrder();
    void firstOpeningAndPersistence();
    void okAndEscape();
};

// Each row spoils one field of the unedged form and gives the whole message expected: the caption
// of the field, a colon and a blank, then the reason.
void TestBoards::refusedFieldsSayWhy_data()
{
    QTest::addColumn<int>("field"); // 0–3 the dimensions, 4 the count
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("a width that is no number") << 0 << "2x"
                                               << "Ширина доски в верхней пласти, см: нужно число";
    QTest::newRow("a negative thickness") << 2 << "-3"
                                          << "Толщина, см: нужно число больше нуля";
    QTest::newRow("a zero length") << 3 << "0"
                                   << "Длина, см: нужно число больше нуля";
    QTest::newRow("half a board") << 4 << "2.5"
                                  << "Количество, шт: нужно целое число больше нуля";
    QTest::newRow("no boards") << 4 << "0"
                               << "Количество, шт: нужно целое число больше нуля";
}

void TestBoards::refusedFieldsSayWhy()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    InstalledBoxes boxes;
    BoardDialog dialog(UnedgedBoardForm());
    dialog.show();
    // The unedged form has four dimension fields, so indexes 0 to 3 pick one of them and 4 falls
    // through to the count.
    QLineEdit *edit = field < 4 ? dialog.dimensionFields[field] : dialog.countField;
    typeInto(edit, text);
    // A plain "0" marks refused input. A computed volume is never written so: it has six decimals,
    // padded to ten characters.
    QCOMPARE(dialog.resultField->text(), QStringLiteral("0"));
    QCOMPARE(dialog.inputMessage->text(), message);
    // The field itself carries only the reason, since its caption is known there. Skipping the
    // colon and the blank after it turns "Длина, см: нужно число больше нуля" into "нужно число
    // больше нуля".
    QCOMPARE(edit->accessibleDescription(), message.mid(message.indexOf(u':') + 2));
    QVERIFY(boxes.boxes.isEmpty());
    // Mended, the message goes and the volume is there.
    typeInto(edit, QStringLiteral("2"));
    // One good value is enough, because the other fields still hold what the dialog opened with.
    QVERIFY(dialog.inputMessage->text().isEmpty());
    QVERIFY(edit->accessibleDescription().isEmpty());
    QVERIFY(dialog.resultField->text() != QStringLiteral("0"));
}

// Volumes are in cubic metres from centimetres, so the product is divided by a million. For the
// first row the mean width is (20 + 16) / 2 = 18, and 18 * 2.5 * 600 * 10 = 270000 cubic
// centimetres, which is 0.27.
void TestBoards::volumes_data()
{
    QTest::addColumn<bool>("unedged");
    QTest::addColumn<QList<double>>("dimensions"); // widths, thickness, length in cm
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("volume");
    QTest::newRow("unedged: the mean of the faces")
        << true << QList<double>{20, 16, 2.5, 600} << 10 << 0.27;
    QTest::newRow("unedged: one centimetre cube") << true << QList<double>{1, 1, 1, 1} << 1 << 1e-6;
    QTest::newRow("edged beams") << false << QList<double>{15, 5, 400} << 3 << 0.09;
    // The function itself takes a negative count and gives a negative volume; it is the dialog
    // that refuses one, as the last row of edged_data shows.
    QTest::newRow("edged: a negative count") << false << QList<double>{10, 10, 10} << -1 << -0.001;
}

void TestBoards::volumes()
{
    QFETCH(bool, unedged);
    QFETCH(QList<double>, dimensions);
    QFETCH(int, count);
    QFETCH(double, volume);
    // Only the chosen branch is evaluated, so an edged row may hold three dimensions; an unedged
    // row must hold four.
    const long double v =
        unedged
            ? UnedgedBoardVolume(dimensions[0], dimensions[1], dimensions[2], dimensions[3], count)
            : EdgedBoardVolume(dimensions[0], dimensions[1], dimensions[2], count);
    // The tolerance is absolute: a few units in the last place of a double near 0.27, yet still a
    // billionth of the smallest volume here, 1e-6. A failure prints 17 digits, enough to tell any
    // two doubles apart.
    QVERIFY2(qAbs(double(v) - volume) < 1e-15, qPrintable(QString::number(double(v), 'g', 17)));
}

void TestBoards::volumeFaults()
{
    // Infinity times zero, and infinity plus minus infinity below, have no value in floating point
    // arithmetic; both must end in an Error and not in a NaN handed back.
    QVERIFY_THROWS_EXCEPTION(Error, EdgedBoardVolume(qInf(), 0, 1, 1));
    QVERIFY_THROWS_EXCEPTION(Error, UnedgedBoardVolume(qInf(), -qInf(), 1, 1, 1));
}

// Inputs stand in the order the test types them, the count last. Most rows are about how a number
// may be written: a comma or an exponent passes, blanks pass only in front, and a whole count may
// be hexadecimal, so "$A" is 10 and gives 10 / 1000000 = 0.000010.
void TestBoards::unedged_data()
{
    QTest::addColumn<QStringList>("inputs"); // E1, E2, E3, E4, EC
    QTest::addColumn<QString>("volume");
    QTest::newRow("all ones retyped") << QStringList{"1", "1", "1", "1", "1"} << "  0.000001";
    QTest::newRow("boards of the example")
        << QStringList{"20", "16", "2.5", "600", "10"} << "  0.270000";
    QTest::newRow("negative width is refused")
        << QStringList{"-20", "16", "2.5", "600", "10"} << "0";
    QTest::newRow("a zero width is refused") << QStringList{"0.0", "1", "1", "1", "1"} << "0";
    QTest::newRow("zero written 00 is refused") << QStringList{"1", "1", "00", "1", "1"} << "0";
    QTest::newRow("zero written +0 is refused") << QStringList{"1", "1", "+0", "1", "1"} << "0";
    QTest::newRow("zero written as a lone point is refused")
        << QStringList{"1", "1", ".", "1", "1"} << "0";
    QTest::newRow("the text 0 is refused") << QStringList{"1", "1", "1", "0", "1"} << "0";
    QTest::newRow("comma as the point")
        << QStringList{"2,5", "2,5", "2", "100", "1"} << "  0.000500";
    QTest::newRow("trailing blank is refused") << QStringList{"1", "1 ", "1", "1", "1"} << "0";
    QTest::newRow("leading blanks pass")
        << QStringList{"  20", "16", "2.5", "600", "10"} << "  0.270000";
    QTest::newRow("exponent form") << QStringList{"2.5e1", "25", "1", "1", "1"} << "  0.000025";
    QTest::newRow("count must be whole") << QStringList{"1", "1", "1", "1", "2.5"} << "0";
    QTest::newRow("hexadecimal count") << QStringList{"1", "1", "1", "1", "$A"} << "  0.000010";
    QTest::newRow("0x count") << QStringList{"1", "1", "1", "1", "0x2"} << "  0.000002";
    QTest::newRow("lone minus") << QStringList{"-", "1", "1", "1", "1"} << "0";
    // The second width alone would overflow and put up an error box, as 1e400 does in
    // floatingPointFaults. With the first width already refused it must not get that far, which
    // the check for no boxes proves.
    QTest::newRow("a refused field stops the checks")
        << QStringList{"x", "1e400", "1", "1", "1"} << "0";
}

void TestBoards::unedged()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, volume);
    InstalledBoxes boxes;
    BoardDialog dialog(UnedgedBoardForm());
    dialog.show();
    // The count goes last to match the rows. There must be as many inputs as fields, five here and
    // four in edged().
    const QList<QLineEdit *> fields =
        dialog.dimensionFields + QList<QLineEdit *>{dialog.countField};
    for (int i = 0; i < fields.size(); ++i)
        typeInto(fields[i], inputs[i]);
    QCOMPARE(dialog.resultField->text(), volume);
    // Refusals are told within the dialog; no box may appear, not even for a half-typed number on
    // the way.
    QVERIFY(boxes.boxes.isEmpty());
}

void TestBoards::edged_data()
{
    QTest::addColumn<QStringList>("inputs"); // E1, E3, E4, EC
    QTest::addColumn<QString>("volume");
    QTest::newRow("all ones retyped") << QStringList{"1", "1", "1", "1"} << "  0.000001";
    QTest::newRow("beams of the example") << QStringList{"15", "5", "400", "3"} << "  0.090000";
    // Halves round away from zero: 0.5 cubic centimetres become 0.000001, and 2.5 in the next row
    // become 0.000003, where rounding to even would give 0.000002.
    QTest::newRow("half a millionth rounds up")
        << QStringList{"1", "1", "0.5", "1"} << "  0.000001";
    QTest::newRow("two and a half millionths") << QStringList{"1", "1", "2.5", "1"} << "  0.000003";
    // Ten characters are the least width, not a limit: 100 * 100 * 1234567.8 / 1000000 = 12345.678
    // needs twelve and is written in full.
    QTest::newRow("wider than ten characters")
        << QStringList{"100", "100", "1234567.8", "1"} << "12345.678000";
    QTest::newRow("the text 0 is refused") << QStringList{"0", "1", "1", "1"} << "0";
    QTest::newRow("negative count is refused") << QStringList{"10", "10", "10", "-1"} << "0";
}

void TestBoards::edged()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, volume);
    InstalledBoxes boxes;
    BoardDialog dialog(EdgedBoardForm());
    dialog.show();
    const QList<QLineEdit *> fields =
        dialog.dimensionFields + QList<QLineEdit *>{dialog.countField};
    for (int i = 0; i < fields.size(); ++i)
        typeInto(fields[i], inputs[i]);
    QCOMPARE(dialog.resultField->text(), volume);
    QVERIFY(boxes.boxes.isEmpty());
}

// Two sizes of excess are told apart. 1e400 is past the double range, about 1.8e308, and reports
// an overflow; 1e5120 is past even the 80-bit extended range, about 1.2e4932, and counts as
// infinity.
void TestBoards::floatingPointFaults_data()
{
    QTest::addColumn<bool>("unedged");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("volume"); // empty: E5 keeps its text and the error is reported
    QTest::addColumn<QString>("error");
    const QString overflow = QStringLiteral("Floating point overflow.");
    QTest::newRow("field beyond the double range") << false << "E1"
                                                   << "1e400"
                                                   << "" << overflow;
    // The field is within range here and only the product is not: the test puts 1e300 in the first
    // width, and 1e300 * 1e308 / 1e6 is 1e602.
    QTest::newRow("volume beyond the double range") << false << "E4"
                                                    << "1e308"
                                                    << "" << overflow;
    QTest::newRow("plus infinity") << false << "E1"
                                   << "1e5120"
                                   << "      +Inf"
                                   << "";
    QTest::newRow("minus infinity is refused") << true << "E2"
                                               << "-1e5120"
                                               << "0"
                                               << "";
    QTest::newRow("a zero beside infinity is refused") << false << "E3"
                                                       << "0.0"
                                                       << "0"
                                                       << "";
}

void TestBoards::floatingPointFaults()
{
    QFETCH(bool, unedged);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, volume);
    QFETCH(QString, error);
    InstalledBoxes boxes;
    BoardDialog doski(UnedgedBoardForm());
    BoardDialog doski1(EdgedBoardForm());
    QDialog *dialog = unedged ? static_cast<QDialog *>(&doski) : &doski1;
    QLineEdit *e5 = unedged ? doski.resultField : doski1.resultField;
    dialog->show();
    // Infinity in the first width, for the cases that combine it with something.
    if (error == QStringLiteral("Invalid floating point operation."))
        dialog->findChild<QLineEdit *>(QStringLiteral("E1"))->setText(QStringLiteral("1e5120"));
    else
        dialog->findChild<QLineEdit *>(QStringLiteral("E1"))->setText(QStringLiteral("1e300"));
    // Taken after the first width is set, so that a failed calculation can be shown to leave this
    // text alone. Boxes from the setting up are dropped for the same reason.
    const QString before = e5->text();
    boxes.clear();

    // Set in one go and not typed: on the way to 1e5120 typing would pass 1e512, which is past the
    // double range and would report an overflow of its own.
    dialog->findChild<QLineEdit *>(field)->setText(text);
    if (error.isEmpty()) {
        QCOMPARE(e5->text(), volume);
        QVERIFY(boxes.boxes.isEmpty());
    } else {
        QCOMPARE(e5->text(), before);
        // Exactly one box, and the dialog stays open behind it.
        QCOMPARE(boxes.texts(), QStringList{"error:" + error});
        QVERIFY(dialog->isVisible());
    }
}

void TestBoards::dialogsLookAndOrder()
{
    BoardDialog doski(UnedgedBoardForm());
    QCOMPARE(doski.windowTitle(), QStringLiteral("Doski"));
    QCOMPARE(doski.size(), QSize(395, 273));
    QCOMPARE(doski.dimensionFields[0]->geometry(), QRect(264, 8, 89, 21));
    QCOMPARE(doski.countField->geometry(), QRect(266, 136, 87, 21));
    QCOMPARE(doski.resultField->geometry(), QRect(264, 184, 121, 21));
    QCOMPARE(doski.okButton->geometry(), QRect(160, 224, 75, 25));
    QCOMPARE(doski.resultCaption->text(), QStringLiteral("Объём необрезной доски, м.куб.:"));
    QVERIFY(doski.resultCaption->font().bold() && doski.resultCaption->font().italic());
    QCOMPARE(doski.resultCaption->font().pixelSize(), 13);
    QVERIFY(doski.dimensionCaptions[0]->font().italic());
    QVERIFY(doski.resultField->isReadOnly());
    QVERIFY(doski.okButton->isDefault());
    QVERIFY(!doski.okButton->icon().isNull());

    BoardDialog doski1(EdgedBoardForm());
    QCOMPARE(doski1.windowTitle(), QStringLiteral("Doski1"));
    QCOMPARE(doski1.size(), QSize(395, 194));
    QCOMPARE(doski1.dimensionFields[2]->geometry(), QRect(306, 16, 87, 21));
    QCOMPARE(doski1.resultCaption->text(), QStringLiteral("Объём материала, м.куб.:"));
    // The edged form has one width only, so its dimension fields are E1, E3 and E4, and index 2
    // above is the length, not the thickness.
    QVERIFY(!doski1.findChild<QLineEdit *>(QStringLiteral("E2")));

    // Tab order: OK, then the inputs; the result field is skipped.
    doski.show();
    // Focus is given only once the window is up, and the loop below types into whatever holds it.
    QVERIFY(QTest::qWaitForWindowExposed(&doski));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(doski.okButton));
    QStringList order;
    // Five steps reach the inputs and the sixth comes back to OK, which shows that the round
    // closes without stopping at the result.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(order, (QStringList{"E1", "E2", "E3", "E4", "EC", "BitBtn1"}));
}

void TestBoards::firstOpeningAndPersistence()
{
    BoardDialog dialog(EdgedBoardForm());
    dialog.show();
    QCOMPARE(dialog.dimensionFields[0]->text(), QStringLiteral("1"));
    // The volume follows changes of the fields, so the ones a new dialog holds still show 0 until
    // something is retyped.
    QCOMPARE(dialog.resultField->text(), QStringLiteral("0")); // creation computes nothing
    typeInto(dialog.dimensionFields[0], QStringLiteral("15"));
    typeInto(dialog.dimensionFields[1], QStringLiteral("5"));
    typeInto(dialog.dimensionFields[2], QStringLiteral("400"));
    typeInto(dialog.countField, QStringLiteral("3"));
    dialog.close(); // the title bar's close button
    QVERIFY(!dialog.isVisible());
    // Closing only hides the dialog; the same object shown again keeps its inputs and its result.
    dialog.show();
    QCOMPARE(dialog.dimensionFields[0]->text(), QStringLiteral("15"));
    QCOMPARE(dialog.countField->text(), QStringLiteral("3"));
    QCOMPARE(dialog.resultField->text(), QStringLiteral("  0.090000"));
}

void TestBoards::okAndEscape()
{
    BoardDialog dialog(UnedgedBoardForm());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    typeInto(dialog.dimensionFields[3], QStringLiteral("300"));
    QTest::keyClick(dialog.dimensionFields[0], Qt::Key_Escape); // Escape closes it
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    dialog.show();
    // Escape rejects the dialog but does not undo what was typed.
    QCOMPARE(dialog.dimensionFields[3]->text(), QStringLiteral("300"));

    typeInto(dialog.dimensionFields[2], QStringLiteral("600"));
    QTest::keyClick(dialog.dimensionFields[2], Qt::Key_Return); // Enter in a field presses OK
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The length kept from before the Escape counts: 1 * 600 * 300 / 1000000 = 0.18, the widths
    // and the count being still 1.
    QCOMPARE(dialog.resultField->text(), QStringLiteral("  0.180000"));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestBoards)
#include "tst_boards.moc"
