// The table checker: the shipped tables pass; each kind of broken file is named with its line
// and cell; warnings alone do not fail a directory.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tablefixture.h"
#include "tables/tablecheck.h"

namespace {

// Returns the texts of one sort of finding: faults by default, warnings when the second argument
// is false. The order of the findings is kept.
QStringList faultTexts(const QList<TableFinding> &findings, bool faults = true)
{
    QStringList texts;
    for (const TableFinding &f : findings)
        if (f.fault == faults)
            texts.append(FindingText(f));
    return texts;
}

// Copies the files of one level, without subdirectories. QFile::copy() refuses to overwrite, so
// the target must not yet hold files of the same names. A failed QVERIFY leaves this helper and
// marks the running test as failed.
void copyDirectory(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QVERIFY(QFile::copy(from + u'/' + name, to + u'/' + name));
}

} // namespace

// Each test starts from a fresh copy of the complete shipped set and spoils chosen files in it.
// Findings can then be put down to the change just made, because shippedTablesPass() establishes
// that the untouched set gives none.
class TestTabCheck : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void shippedTablesPass();
    void brokenFiles_data();
    void brokenFiles();
    void warningsDoNotFail();
    void materialCheck_data();
    void materialCheck();
    void materialCheckLooksAtItsOwnTables();
    void commandLineExitStatus();

  private:
    QString path(const QString &name) const { return dir_->path() + u'/' + name; }
    // Held by pointer so that init() can replace it: assigning a new QTemporaryDir destroys the
    // old one, which removes its directory from disk.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Runs before every data row as well, so a file removed or overwritten by one row is back for the
// next.
void TestTabCheck::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    copyDirectory(QStringLiteral(DERBAL_SHIPPED_TABLES), dir_->path());
}

// The whole list must be empty, so the shipped tables may not cause warnings either.
void TestTabCheck::shippedTablesPass()
{
    const QList<TableFinding> findings = CheckTableDirectory(dir_->path());
    QVERIFY2(findings.isEmpty(), qPrintable(faultTexts(findings).join(u'\n')));
}

void TestTabCheck::brokenFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("content"); // "-" removes the file
    QTest::addColumn<QString>("finding");

    const QString header = QStringLiteral("Д\t1.0\t2.0\r\n");
    QTest::newRow("missing file") << "td.tab"
                                  << "-"
                                  << "td.tab: файла нет";
    QTest::newRow("comma in a volume") << "vgerd.tab" << header + "6\t0.01\t0,02\r\n"
                                       << "vgerd.tab:2: ячейка 2: объём «0,02» не число с точкой";
    QTest::newRow("volume falls with diameter")
        << "vmelk.tab" << header + "6\t0.01\t0.02\r\n7\t0.011\t0.019\r\n"
        << "vmelk.tab:3: ячейка 2: объём 0.019 меньше, чем 0.02 при диаметре 6";
    QTest::newRow("key not an integer") << "td.tab" << header + "6.5\t0.01\t0.02\r\n"
                                        << "td.tab:2: ключ: диаметр «6.5» не целое число";
    // The value has 12 characters; the finding shows the first ten, which is what the program
    // would calculate with.
    QTest::newRow("cell over 10 characters")
        << "vkrug.tab" << header + "6\t0.0123456789\r\n"
        << "vkrug.tab:2: ячейка 1: «0.0123456789» длиннее 10 символов, будет прочитано как "
           "«0.01234567»";
    // 52 cells is the smallest count past the limit of 51; likewise the key in the next row is 255
    // characters long against a limit of 254.
    QTest::newRow("more than 51 cells") << "vkrug.tab"
                                        << "Д" + QString("\t1").repeated(52) + "\r\n"
                                        << "vkrug.tab:1: 52 ячеек, а читаются только первые 51";
    QTest::newRow("field over 254 characters")
        << "vkrug.tab" << header + QString(255, u'1') + "\t0.1\r\n"
        << "vkrug.tab:2: ключ: поле длиннее 254 символов";
    // Header cells of this table must count 1, 2, 3 and so on, so a 3 in the second place is a
    // fault.
    QTest::newRow("category header not numbered")
        << "sv.tab"
        << "Д\t1\t3\r\n8\t0.1\t0.2\r\n"
        << "sv.tab:1: ячейка 2: заголовок «3», а нужен номер разряда 2";
    QTest::newRow("species short") << "porods.tab"
                                   << "Сосна\r\nЕль\r\n"
                                   << "porods.tab: пород 2, а таблицы хлыстов есть для 14";
    // A category table with nothing but a header is a fault, while warningsDoNotFail() shows that
    // a volume table in the same state gets a warning.
    QTest::newRow("category table without rows") << "or.tab"
                                                 << "Д\t1\r\n"
                                                 << "or.tab: нет ни одной строки после заголовка";
    QTest::newRow("empty file") << "lpv.tab"
                                << ""
                                << "lpv.tab: файл пуст";
    QTest::newRow("lone CR line ends") << "vkrug.tab"
                                       << "Д\t1.0\r6\t0.01\r7\t0.02\r"
                                       << "vkrug.tab:1: конец строки одним CR: программа не делит "
                                          "по нему строки и читает их как одну";
    // The finding quotes the first 40 characters and an ellipsis, so a damaged file with 5000
    // digits in a cell cannot flood the message.
    QTest::newRow("over-long cell quoted short")
        << "vkrug.tab" << header + "6\t" + QString(5000, u'7') + "\r\n"
        << "vkrug.tab:2: ячейка 1: «" + QString(40, u'7') +
               "…» длиннее 10 символов, будет прочитано как «7777777777»";
}

void TestTabCheck::brokenFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(QString, finding);
    if (content == QStringLiteral("-"))
        QVERIFY(QFile::remove(path(file)));
    else
        WriteTableFile(path(file), content);
    // Looks for the expected finding among all faults instead of comparing the list, since one
    // broken file may give rise to several.
    const QStringList faults = faultTexts(CheckTableDirectory(dir_->path()));
    QVERIFY2(faults.contains(finding), qPrintable(faults.join(u'\n')));
}

void TestTabCheck::warningsDoNotFail()
{
    WriteTableFile(path(QStringLiteral("vgerd.tab")),
                   QStringLiteral("Д\t3.0\r\n\r\n3\t0.0045\r\n4\t0.0065\t0.1\r\n"));
    const QList<TableFinding> findings = CheckTableDirectory(dir_->path());
    QVERIFY(faultTexts(findings).isEmpty());
    QCOMPARE(faultTexts(findings, false),
             (QStringList{"vgerd.tab:2: предупреждение: пустая строка (программа её пропускает)",
                          "vgerd.tab:4: предупреждение: ячеек больше, чем столбцов в заголовке: "
                          "лишние не читаются"}));

    // Rows after a Ctrl-Z, and a table of a header alone, are read but worth a word.
    WriteTableFile(path(QStringLiteral("vgerd.tab")), QStringLiteral("Д\t3.0\r\n3\t0.0045\r\n\x1a"
                                                                     "4\t0.0065\r\n"));
    WriteTableFile(path(QStringLiteral("vmelk.tab")), QStringLiteral("Д\t3.0\r\n"));
    const QList<TableFinding> more = CheckTableDirectory(dir_->path());
    QVERIFY(faultTexts(more).isEmpty());
    QCOMPARE(faultTexts(more, false),
             (QStringList{"vgerd.tab:3: предупреждение: после Ctrl-Z ещё есть данные: программа их "
                          "не читает",
                          "vmelk.tab: предупреждение: в таблице только заголовок: объёма не "
                          "найдётся ни для одного диаметра"}));
}

void TestTabCheck::materialCheck_data()
{
    // The content is raw bytes here, not text to be encoded, so that a row can hold binary data or
    // the wrong encoding. In windows-1251 the byte C4 is "Д".
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("finding");
    const QByteArray header = "\xc4\t4.0\t5.0\r\n";
    QTest::newRow("empty table") << "vkrug.tab" << QByteArray() << "vkrug.tab: файл пуст";
    // The literal is split after 7f because the "E" that follows is a hexadecimal digit and would
    // join the escape. The length of 10 is given outright, since the data holds zero bytes that
    // would otherwise end it.
    QTest::newRow("binary junk") << "vkrug.tab"
                                 << QByteArray("\x7f"
                                               "ELF\x02\x01\0\0\x1f\x8b",
                                               10)
                                 << "vkrug.tab: двоичный файл, а не текст";
    QTest::newRow("species list in UTF-8") << "porods.tab" << QString("Сосна\r\nЕль\r\n").toUtf8()
                                           << "porods.tab: текст в UTF-8, а нужен windows-1251";
    QTest::newRow("sixty cells") << "vkrug.tab"
                                 << header + "20" + QByteArray("\t0.1").repeated(60) + "\r\n"
                                 << "vkrug.tab:2: 60 ячеек, а читаются только первые 51";
    QTest::newRow("absurd volume")
        << "vkrug.tab" << header + "20\t1111111111\t0.2\r\n24\t0.2\t0.3\r\n"
        << "vkrug.tab:3: ячейка 1: объём 0.2 меньше, чем 1111111111 при диаметре 20";
}

void TestTabCheck::materialCheck()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, finding);
    WriteRawFile(path(file), content);
    // The second argument names the chosen material's volume table; the species list is checked
    // along with it, as the UTF-8 row needs.
    const QList<TableFinding> findings = CheckMaterialTables(dir_->path(), "vkrug.tab");
    QVERIFY2(faultTexts(findings).contains(finding), qPrintable(faultTexts(findings).join(u'\n')));
    const QString message = TableFaultsMessage(findings);
    QVERIFY(message.contains(finding));
    QVERIFY(message.contains(QStringLiteral("объёмы могут быть неверны")));
}

void TestTabCheck::materialCheckLooksAtItsOwnTables()
{
    // Another material's broken table, a missing file and a short species list are not this
    // material's business: the program names a missing file when it reads it.
    WriteTableFile(path(QStringLiteral("vgerd.tab")), QStringLiteral("Д\t1.0\r\n6\t0,1\r\n"));
    QVERIFY(QFile::remove(path(QStringLiteral("td.tab"))));
    WriteTableFile(path(QStringLiteral("porods.tab")), QStringLiteral("Сосна\r\nЕль\r\n"));
    QVERIFY(CheckMaterialTables(dir_->path(), "vkrug.tab").isEmpty());
    // No findings give an empty message, so the message itself can tell whether there is something
    // to show.
    QVERIFY(TableFaultsMessage({}).isEmpty());

    // Whips: every whips table and the length of the species list.
    QVERIFY(QFile::remove(path(QStringLiteral("olv.tab"))));
    WriteTableFile(path(QStringLiteral("lpr.tab")), QStringLiteral("Д\t1\r\n8\t\t12\r\n"));
    // An empty table name stands for whips. The species list shortened above now counts, because
    // the whips tables go by species number. The removed olv.tab and the still broken vgerd.tab do
    // not appear in the result.
    const QStringList whips = faultTexts(CheckMaterialTables(dir_->path(), QString()));
    QCOMPARE(whips, (QStringList{"porods.tab: пород 2, а таблицы хлыстов есть для 14",
                                 "lpr.tab:2: ячейка 1: пустая длина разряда"}));

    // Many faults: the first five are named, with the count of all.
    QString broken = QStringLiteral("Д\t1.0\r\n");
    // Diameters 6 to 13 give eight rows, each with a decimal comma: five are spelled out and the
    // total says 8.
    for (int d = 6; d < 14; ++d)
        broken += QString::number(d) + "\t0,1\r\n";
    WriteTableFile(path(QStringLiteral("vkrug.tab")), broken);
    const QString message = TableFaultsMessage(CheckMaterialTables(dir_->path(), "vkrug.tab"));
    QCOMPARE(message.count(QStringLiteral("не число с точкой")), 5);
    QVERIFY2(message.contains(QStringLiteral("всего ошибок: 8")), qPrintable(message));
}

// The exit status has three values: 0 for tables without faults and for help, 1 for faults in the
// tables, and 2 when the check could not be made, as with a missing directory or an unknown
// option. The same QProcess is started again each time, which requires the previous run to have
// finished.
void TestTabCheck::commandLineExitStatus()
{
    QProcess check;
    check.start(QStringLiteral(DERBAL_TABCHECK), {dir_->path()});
    QVERIFY(check.waitForFinished());
    QCOMPARE(check.exitCode(), 0);

    // A UTF-8 file: a fault, exit status 1, and the file named in the output.
    WriteRawFile(path(QStringLiteral("porods.tab")), QStringLiteral("Сосна\r\n").toUtf8());
    check.start(QStringLiteral(DERBAL_TABCHECK), {dir_->path()});
    QVERIFY(check.waitForFinished());
    QCOMPARE(check.exitCode(), 1);
    QVERIFY(QString::fromUtf8(check.readAllStandardOutput())
                .contains(QStringLiteral("porods.tab: текст в UTF-8, а нужен windows-1251")));

    check.start(QStringLiteral(DERBAL_TABCHECK), {path(QStringLiteral("no-such-dir"))});
    QVERIFY(check.waitForFinished());
    QCOMPARE(check.exitCode(), 2);

    // Help in the program's language; a wrong option says how to call it.
    check.start(QStringLiteral(DERBAL_TABCHECK), {QStringLiteral("--help")});
    QVERIFY(check.waitForFinished());
    QCOMPARE(check.exitCode(), 0);
    QVERIFY(QString::fromUtf8(check.readAllStandardOutput())
                .startsWith(QStringLiteral("Использование: derbal-tabcheck [КАТАЛОГ]")));
    // A wrong option is answered on standard error, while the requested help above goes to
    // standard output.
    check.start(QStringLiteral(DERBAL_TABCHECK), {QStringLiteral("--verbose")});
    QVERIFY(check.waitForFinished());
    QCOMPARE(check.exitCode(), 2);
    QVERIFY(QString::fromUtf8(check.readAllStandardError()).contains(QStringLiteral("--help")));
}

// Creates a QCoreApplication without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestTabCheck)
#include "tst_tabcheck.moc"
