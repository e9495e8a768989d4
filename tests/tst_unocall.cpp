// The office's exceptions as the user is told of them, without an office: a call whose office
// went away, and one that failed otherwise.

#include <QtTest>

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>

#include "unotypes.h"

class TestUnoCall : public QObject {
    Q_OBJECT
  private slots:
    void officeGoneDuringACall_data();
    void officeGoneDuringACall();
};

void TestUnoCall::officeGoneDuringACall_data()
{
    QTest::addColumn<bool>("disposed");
    QTest::addColumn<QString>("office");
    QTest::addColumn<QString>("told");
    const QString gone = QStringLiteral("LibreOffice завершился во время экспорта. Сообщение "
                                        "LibreOffice: ");
    const QString during = QStringLiteral(
        "Binary URP bridge disposed during call at ./binaryurp/source/bridge.cxx:611");
    QTest::newRow("bridge disposed during the call") << true << during << gone + during;
    QTest::newRow("bridge already gone")
        << false << QStringLiteral("Binary URP bridge already disposed")
        << gone + QStringLiteral("Binary URP bridge already disposed");
    QTest::newRow("another failure")
        << false << QStringLiteral("сбой сортировки") << QStringLiteral("сбой сортировки");
    QTest::newRow("a failure without words")
        << false << QString() << QStringLiteral("Ошибка электронной таблицы");
}

void TestUnoCall::officeGoneDuringACall()
{
    QFETCH(bool, disposed);
    QFETCH(QString, office);
    QFETCH(QString, told);
    try {
        UnoCall([&] {
            if (disposed)
                throw css::lang::DisposedException(ToOUString(office));
            throw css::uno::RuntimeException(ToOUString(office));
        });
        QFAIL("the call must fail");
    } catch (const Error &e) {
        QCOMPARE(e.text(), told);
    }
}

QTEST_GUILESS_MAIN(TestUnoCall)
#include "tst_unocall.moc"
