#include "office.h"
#include "unoapplication.h"
#include "unotypes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/XConnection.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

using namespace css;
using rtl::OUString;

namespace {

// ---- The office process ----

uno::Reference<uno::XComponentContext> localContext()
{
    // The local side needs the office's interface types to carry calls such as those of the
    // desktop; the URE alone knows only its own.
    static uno::Reference<uno::XComponentContext> context = [] {
        // An office that goes away closes its end of the pipe; a write after that must fail as
        // an error of the call, not end this program.
        ::signal(SIGPIPE, SIG_IGN);
        rtl::Bootstrap::set("URE_MORE_TYPES",
                            "file://" LIBREOFFICE_PROGRAM_DIR "/types/offapi.rdb");
        return cppu::defaultBootstrap_InitialComponentContext();
    }();
    return context;
}

// The link the office calls of this thread go through.
thread_local OfficeLink *threadLink = nullptr;

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

struct OfficeLink::State {
    std::mutex mutex;
    uno::Reference<lang::XComponent> bridge; // the bridge that end() disposes
    std::atomic<bool> ended{false};
    std::atomic<bool> stopped{false};
    std::atomic<qint64> callStarted{0}; // when the outermost call waited for began (steady ms)
    std::atomic<qint64> allowance{0};   // how much longer than the bound a call may take
    int callDepth = 0;                  // only the thread that uses the link counts
};

OfficeLink::OfficeLink() : d(std::make_unique<State>()) {}

OfficeLink::~OfficeLink() = default;

void OfficeLink::end()
{
    // Set first: a bridge made from now on is disposed as soon as it is made.
    d->ended = true;
    uno::Reference<lang::XComponent> bridge;
    {
        std::lock_guard lock(d->mutex);
        bridge = d->bridge;
        d->bridge.clear();
    }
    try {
        if (bridge.is())
            bridge->dispose();
    } catch (const uno::Exception &) {
    }
}

void OfficeLink::stop()
{
    d->stopped = true;
}

bool OfficeLink::ended() const
{
    return d->ended || d->stopped;
}

bool OfficeLink::stopped() const
{
    return d->stopped;
}

qint64 OfficeLink::callWaitMs() const
{
    const qint64 started = d->callStarted;
    return started == 0 ? -1 : steadyMs() - started;
}

qint64 OfficeLink::allowanceMs() const
{
    return d->allowance;
}

OfficeLink::LongerCall::LongerCall(qint64 ms) : link_(OfficeLink::current())
{
    if (link_)
        link_->d->allowance = ms;
}

OfficeLink::LongerCall::~LongerCall()
{
    if (link_)
        link_->d->allowance = 0;
}

OfficeLink::Use::Use(OfficeLink &link) : previous_(threadLink)
{
    threadLink = &link;
}

OfficeLink::Use::~Use()
{
    threadLink = previous_;
}

OfficeLink *OfficeLink::current()
{
    return threadLink;
}

namespace {

// Connects over a bridge of its own, which the link can end from another thread; a peer that
// takes the pipe but never answers keeps getInstance waiting until then.
uno::Reference<frame::XDesktop2> tryConnect(const OfficeOptions &options, OfficeLink &link)
{
    if (link.ended())
        return {};
    try {
        const uno::Reference<uno::XComponentContext> local = localContext();
        uno::Reference<connection::XConnection> pipe =
            connection::Connector::create(local)->connect(
                ToOUString(QStringLiteral("pipe,name=%1").arg(options.pipeName)));
        uno::Reference<bridge::XBridge> bridge =
            bridge::BridgeFactory::create(local)->createBridge(OUString(), "urp", pipe, {});
        const uno::Reference<lang::XComponent> component(bridge, uno::UNO_QUERY);
        bool endedMeanwhile = false;
        {
            std::lock_guard lock(link.state().mutex);
            endedMeanwhile = link.ended();
            if (!endedMeanwhile)
                link.state().bridge = component;
        }
        if (endedMeanwhile) {
            component->dispose();
            return {};
        }
        OfficeLink::Use use(link);
        OfficeCallScope call;
        uno::Reference<uno::XComponentContext> remote(
            bridge->getInstance("StarOffice.ComponentContext"), uno::UNO_QUERY_THROW);
        return frame::Desktop::create(remote);
    } catch (const uno::Exception &) {
        return {};
    }
}

// A new private profile is told that the office has run in it before: the first start in an
// empty one (migration, the first-start settings) takes seconds, a known one a fraction.
void seedProfile(const QString &soffice, const QString &profileDirectory)
{
    const QString settings = profileDirectory + QStringLiteral("/user/registrymodifications.xcu");
    if (QFileInfo::exists(settings))
        return;
    QProcess version;
    version.start(soffice, {QStringLiteral("--version")});
    if (!version.waitForFinished(5000)) {
        version.kill();
        version.waitForFinished(1000);
        return;
    }
    // "LibreOffice 7.4.7.2 40(Build:2)": the major and minor version are what it records.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(R"(\b(\d+\.\d+)\.\d+)"))
            .match(QString::fromUtf8(version.readAllStandardOutput()));
    if (!match.hasMatch())
        return;
    QDir().mkpath(QFileInfo(settings).absolutePath());
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    file.write(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                       "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                       "<item oor:path=\"/org.openoffice.Setup/Product\"><prop "
                       "oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\"><value>%1</value></prop>"
                       "</item>\n"
                       "<item oor:path=\"/org.openoffice.Setup/Office\"><prop "
                       "oor:name=\"FirstStartWizardCompleted\" oor:op=\"fuse\"><value>true</value>"
                       "</prop></item>\n"
                       "</oor:items>\n")
            .arg(match.captured(1))
            .toUtf8());
}

// Starts soffice in a session of its own, so that it outlives the program and keeps the report
// open; returns its pid, or -1.
pid_t spawnOffice(const OfficeOptions &options)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return -1;
    QList<QByteArray> args{soffice.toLocal8Bit(),
                           "--nologo",
                           "--nodefault",
                           "--norestore",
                           "--nolockcheck",
                           QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext")
                               .arg(options.pipeName)
                               .toLocal8Bit()};
    if (options.headless)
        args += {"--headless", "--invisible"};
    if (!options.profileDirectory.isEmpty()) {
        QDir().mkpath(options.profileDirectory);
        ::chmod(QFile::encodeName(options.profileDirectory).constData(), 0700);
        seedProfile(soffice, options.profileDirectory);
        args.append(
            "-env:UserInstallation=" +
            QUrl::fromLocalFile(options.profileDirectory).toString(QUrl::FullyEncoded).toUtf8());
    }
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Double fork: the office is nobody's child here and needs no reaping.
    int pidPipe[2];
    if (::pipe(pidPipe) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::setsid();
        const pid_t office = ::fork();
        if (office == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::close(pidPipe[0]);
            ::close(pidPipe[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        (void)!::write(pidPipe[1], &office, sizeof office);
        ::_exit(0);
    }
    ::close(pidPipe[1]);
    pid_t office = -1;
    if (::read(pidPipe[0], &office, sizeof office) != sizeof office)
        office = -1;
    ::close(pidPipe[0]);
    ::waitpid(child, nullptr, 0);
    return office;
}

} // namespace

OfficeOptions DefaultOfficeOptions()
{
    OfficeOptions options;
    const uid_t uid = ::getuid();
    // One office for each desktop session of the user: two sessions (a second seat, a remote
    // desktop) never share one, so a report never lands on the other screen.
    QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (session.isEmpty())
        session = qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"));
    QString tag;
    for (QChar c : std::as_const(session))
        tag += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar(u'_');
    options.pipeName = tag.isEmpty() ? QStringLiteral("derbal-%1").arg(uid)
                                     : QStringLiteral("derbal-%1-%2").arg(uid).arg(tag.left(40));
    options.headless =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // A profile of the program's own in the user's cache, never a guessable path in /tmp.
    if (options.headless)
        options.profileDirectory =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
            QStringLiteral("/derbal/office");
    return options;
}

OfficeOptions OwnHeadlessOfficeOptions(const QString &profileDirectory)
{
    OfficeOptions options;
    options.pipeName = QStringLiteral("derbal-%1-%2").arg(::getuid()).arg(::getpid());
    options.headless = true;
    options.profileDirectory = profileDirectory;
    return options;
}

OfficeCallScope::OfficeCallScope(Kind kind) : link_(OfficeLink::current())
{
    if (link_ && kind == Work && link_->stopped())
        throw Error(QStringLiteral("Экспорт остановлен"));
    if (link_ && link_->state().callDepth++ == 0)
        link_->state().callStarted = steadyMs();
}

OfficeCallScope::~OfficeCallScope()
{
    if (link_ && --link_->state().callDepth == 0)
        link_->state().callStarted = 0;
}

std::unique_ptr<SpreadsheetApplication> StartOffice(const OfficeOptions &options,
                                                    qint64 *startedPid)
{
    OfficeLink own;
    OfficeLink &link = OfficeLink::current() ? *OfficeLink::current() : own;
    // A stop asked for while the office starts ends the wait at once.
    const auto ended = [&] {
        if (link.ended())
            throw Error(QStringLiteral("LibreOffice не отвечает"));
        if (link.stopped())
            throw Error(QStringLiteral("Экспорт остановлен"));
    };
    ended();
    if (uno::Reference<frame::XDesktop2> desktop = tryConnect(options, link); desktop.is())
        return MakeUnoApplication(desktop);
    ended();

    const pid_t office = spawnOffice(options);
    if (office < 0)
        throw Error(QStringLiteral("LibreOffice не установлен"));
    if (startedPid)
        *startedPid = office;
    QElapsedTimer waited;
    waited.start();
    qint64 goneAt = -1;
    while (waited.elapsed() < options.timeoutMs) {
        if (uno::Reference<frame::XDesktop2> desktop = tryConnect(options, link); desktop.is())
            return MakeUnoApplication(desktop);
        ended();
        // An office already running with this profile takes the request over and the new one
        // ends at once; give that a moment before taking the end as a failure.
        if (goneAt < 0 && ::kill(office, 0) != 0)
            goneAt = waited.elapsed();
        if (goneAt >= 0 && waited.elapsed() - goneAt > 3000)
            break;
        QThread::msleep(50);
    }
    throw Error(QStringLiteral("LibreOffice не отвечает"));
}

bool TerminateHeadlessOffice(const OfficeOptions &options)
{
    if (!options.headless)
        return false;
    OfficeLink link;
    uno::Reference<frame::XDesktop2> desktop = tryConnect(options, link);
    if (!desktop.is())
        return false;
    try {
        uno::Reference<container::XEnumeration> documents =
            desktop->getComponents()->createEnumeration();
        while (documents->hasMoreElements()) {
            uno::Reference<util::XModifiable> modifiable(documents->nextElement(), uno::UNO_QUERY);
            if (modifiable.is())
                modifiable->setModified(false);
            uno::Reference<util::XCloseable> closeable(modifiable, uno::UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
        }
        desktop->terminate();
    } catch (const lang::DisposedException &) {
        // The office went away while ending: that is what was asked.
    } catch (const uno::Exception &) {
    }
    desktop.clear();
    // Wait until it has stopped answering, so that its profile can be removed.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000 && tryConnect(options, link).is())
        QThread::msleep(100);
    QThread::msleep(300);
    return true;
}

namespace {

// Waits for a process this program started to end, and sends it SIGTERM when it lingers.
void waitForTheEndOf(qint64 pid)
{
    // A zombie has ended: whoever adopted it (in a container, maybe nobody) has yet to reap it.
    const auto alive = [pid] {
        if (::kill(static_cast<pid_t>(pid), 0) != 0)
            return false;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        const qsizetype after = line.lastIndexOf(')');
        return after < 0 || line.mid(after + 2, 1) != "Z";
    };
    QElapsedTimer waited;
    waited.start();
    while (alive() && waited.elapsed() < 10000)
        QThread::msleep(50);
    if (alive())
        ::kill(static_cast<pid_t>(pid), SIGTERM);
}

} // namespace

void EndStartedHeadlessOffice(const OfficeOptions &options, qint64 pid)
{
    if (!options.headless || pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0)
        return;
    // An office still starting does not answer yet: it is ended at once. One that answered
    // writes its profile on the way out; a process that is still there after that is ended.
    if (!TerminateHeadlessOffice(options))
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    waitForTheEndOf(pid);
}

bool EndStartedOfficeIfIdle(const OfficeOptions &options, qint64 pid)
{
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    OfficeLink link;
    uno::Reference<frame::XDesktop2> desktop = tryConnect(options, link);
    if (!desktop.is())
        return false; // not this program's to judge: it may be busy
    try {
        // A document open in it is the user's (the report shown, or one opened since).
        if (desktop->getComponents()->createEnumeration()->hasMoreElements())
            return false;
        desktop->terminate();
    } catch (const lang::DisposedException &) {
        // The office went away meanwhile: that is what was asked.
    } catch (const uno::Exception &) {
        return false;
    }
    desktop.clear();
    waitForTheEndOf(pid);
    return true;
}
