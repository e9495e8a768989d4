// The office's exceptions as the user is told of them, without an office: a call whose office
// went away, and one that failed otherwise. The pipe of the session's office.

#include <unistd.h>

#include <QtTest>

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>

#include "office.h"
#include "unotypes.h"

// Checks, with no office running, the text of the Error that UnoCall throws in place of a UNO
// exception, and the pipe name that DefaultOfficeOptions derives from the environment. Qt Test
// runs officeGoneDuringACall once for each row of its _data function. The pipe test leaves the
// process's environment changed, so a test declared after it would start with those values.
class TestUnoCall : public QObject {
    Q_OBJECT
  private slots:
    void officeGoneDuringACall_data();
    void officeGoneDuringACall();
    void oneOfficeForEachSession();
};

void TestUnoCall::oneOfficeForEachSession()
{
    // Two desktop sessions of one user reach two offices; one session always the same.
    const auto pipeIn = [](const char *session, const char *display) {
        qputenv("XDG_SESSION_ID", session);
        qputenv("DISPLAY", display);
        // Removed so that a value inherited from the desktop running the test cannot reach the
        // name.
        qunsetenv("WAYLAND_DISPLAY");
        return DefaultOfficeOptions().pipeName;
    };
    const QString uid = QString::number(::getuid());
    QCOMPARE(pipeIn("3", ":0"), QStringLiteral("derbal-%1-3").arg(uid));
    // While a session id is set, the display has no effect on the name.
    QCOMPARE(pipeIn("3", ":1"), pipeIn("3", ":0"));
    QVERIFY(pipeIn("4", ":0") != pipeIn("3", ":0"));
    // With an empty session id the display stands in, its ":" and "." each turned into "_":
    // ":10.0" gives "_10_0".
    QCOMPARE(pipeIn("", ":10.0"), QStringLiteral("derbal-%1-_10_0").arg(uid));
    QVERIFY(pipeIn("", ":11") != pipeIn("", ":10"));
    QCOMPARE(pipeIn("", ""), QStringLiteral("derbal-%1").arg(uid));
    // The ";", the blank and the "-" each become "_", hence the two in a row before "rf".
    QCOMPARE(pipeIn("c2;rm -rf", ""), QStringLiteral("derbal-%1-c2_rm__rf").arg(uid));
}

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
    // Thrown as a plain RuntimeException, so only its message tells that the office is gone.
    QTest::newRow("bridge already gone")
        << false << QStringLiteral("Binary URP bridge already disposed")
        << gone + QStringLiteral("Binary URP bridge already disposed");
    QTest::newRow("another failure")
        << false << QStringLiteral("сбой сортировки") << QStringLiteral("сбой сортировки");
    // An empty message is replaced by a general one, so that the user is not shown a blank error.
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
        // Reached only if UnoCall returns normally, having swallowed the exception.
        QFAIL("the call must fail");
    } catch (const Error &e) {
        QCOMPARE(e.text(), told);
    }
}

QTEST_GUILESS_MAIN(TestUnoCall)
#include "tst_unocall.moc"
