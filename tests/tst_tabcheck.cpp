// The table checker: the shipped tables pass; each kind of broken file is named with its line
// and cell; warnings alone do not fail a directory.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tablefixture.h"
#include "tables/tablecheck.h"

namespace {

QStringList faultTexts(const QList<TableFinding> &findings, bool faults = true)
{
    QStringList texts;
    for (const TableFinding &f : findings)
        if (f.fault == faults)
            texts.append(FindingText(f));
    return texts;
}

void copyDirectory(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QVERIFY(QFile::copy(from + u'/' + name, to + u'/' + name));
}

} // namespace

class TestTabCheck : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void shippedTablesPass();
    void brokenFiles_data();
    void brokenFiles();
    void warningsDoNotFail();
    void commandLineExitStatus();

  private:
    QString path(const QString &name) const { return dir_->path() + u'/' + name; }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestTabCheck::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    copyDirectory(QStringLiteral(DERBAL_SHIPPED_TABLES), dir_->path());
}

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
    QTest::newRow("cell over 10 characters")
        << "vkrug.tab" << header + "6\t0.0123456789\r\n"
        << "vkrug.tab:2: ячейка 1: «0.0123456789» длиннее 10 символов, будет прочитано как "
           "«0.01234567»";
    QTest::newRow("more than 51 cells") << "vkrug.tab"
                                        << "Д" + QString("\t1").repeated(52) + "\r\n"
                                        << "vkrug.tab:1: 52 ячеек, а читаются только первые 51";
    QTest::newRow("field over 254 characters")
        << "vkrug.tab" << header + QString(255, u'1') + "\t0.1\r\n"
        << "vkrug.tab:2: ключ: поле длиннее 254 символов";
    QTest::newRow("category header not numbered")
        << "sv.tab"
        << "Д\t1\t3\r\n8\t0.1\t0.2\r\n"
        << "sv.tab:1: ячейка 2: заголовок «3», а нужен номер разряда 2";
    QTest::newRow("species short") << "porods.tab"
                                   << "Сосна\r\nЕль\r\n"
                                   << "porods.tab: пород 2, а таблицы хлыстов есть для 14";
    QTest::newRow("category table without rows") << "or.tab"
                                                 << "Д\t1\r\n"
                                                 << "or.tab: нет ни одной строки после заголовка";
    QTest::newRow("empty file") << "lpv.tab"
                                << ""
                                << "lpv.tab: файл пуст";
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
}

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
}

QTEST_GUILESS_MAIN(TestTabCheck)
#include "tst_tabcheck.moc"
