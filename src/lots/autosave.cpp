#include "autosave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/errors.h"

namespace {

const QString FileLine = QStringLiteral("Файл\t");
const QString SavedLine = QStringLiteral("Сохранена\t");
const QString StampLine = QStringLiteral("Отметка файла\t");

QString infoPathOf(const QString &path)
{
    return path + QStringLiteral(".info");
}

// "Файл\t<path>\nСохранена\tда|нет\nОтметка файла\t<device> <inode> <size> <ns>\n", beside the
// recovery file; the stamp's line only for a file that existed.
QByteArray RecoveryInfoText(const RecoveredLot &lot)
{
    QString text = FileLine + lot.file + u'\n' + SavedLine +
                   (lot.saved ? QStringLiteral("да") : QStringLiteral("нет")) + u'\n';
    if (lot.stamp.exists)
        text += StampLine + QStringLiteral("%1 %2 %3 %4\n")
                                .arg(lot.stamp.device)
                                .arg(lot.stamp.inode)
                                .arg(lot.stamp.size)
                                .arg(lot.stamp.modifiedNs);
    return text.toUtf8();
}

} // namespace

RecoveredLot ReadRecoveryInfo(const QString &recoveryPath)
{
    RecoveredLot info;
    QFile file(infoPathOf(recoveryPath));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return info;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (lines.size() < 2 || !lines[0].startsWith(FileLine) || !lines[1].startsWith(SavedLine))
        return info;
    info.file = lines[0].mid(FileLine.size());
    info.saved = lines[1].mid(SavedLine.size()) == QStringLiteral("да");
    if (lines.size() > 2 && lines[2].startsWith(StampLine)) {
        const QStringList fields = lines[2].mid(StampLine.size()).split(u' ');
        bool ok[4] = {};
        if (fields.size() == 4) {
            info.stamp.device = fields[0].toULongLong(&ok[0]);
            info.stamp.inode = fields[1].toULongLong(&ok[1]);
            info.stamp.size = fields[2].toLongLong(&ok[2]);
            info.stamp.modifiedNs = fields[3].toLongLong(&ok[3]);
        }
        info.stamp.exists = ok[0] && ok[1] && ok[2] && ok[3];
        if (!info.stamp.exists)
            info.stamp = {};
    }
    return info;
}

Autosave::Autosave(RecoveryFile file, std::function<RecoveredLot()> snapshot, int delayMs,
                   std::function<void(const QString &failure)> written)
    : path_(std::move(file.path)), lock_(std::move(file.lock)), snapshot_(std::move(snapshot)),
      written_(std::move(written))
{
    delay_.setSingleShot(true);
    delay_.setInterval(delayMs);
    connect(&delay_, &QTimer::timeout, this, [this] { hand(snapshot_()); });
    // The writer starts last, once everything it reads is in place.
    thread_ = std::thread([this] { run(); });
}

Autosave::~Autosave()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Autosave::changed()
{
    // The first change not yet written starts the pause; later ones do not put it off.
    if (!delay_.isActive())
        delay_.start();
}

void Autosave::hand(RecoveredLot lot)
{
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(lot);
    }
    wake_.notify_all();
}

void Autosave::wait()
{
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return !pending_ && !writing_; });
}

void Autosave::flush()
{
    if (delay_.isActive()) {
        delay_.stop();
        hand(snapshot_());
    }
    wait();
}

void Autosave::clear()
{
    delay_.stop();
    {
        std::lock_guard lock(mutex_);
        pending_.reset();
    }
    wait();
    QFile::remove(path_);
    QFile::remove(infoPathOf(path_));
}

QString Autosave::lastError()
{
    std::lock_guard lock(mutex_);
    return error_;
}

void Autosave::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        if (!pending_)
            return; // stopped with nothing left to write
        RecoveredLot lot = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        QString error;
        try {
            QDir().mkpath(QFileInfo(path_).absolutePath());
            WriteFileAtomically(infoPathOf(path_), RecoveryInfoText(lot));
            WriteFileAtomically(path_, LotFileText(lot.lot));
        } catch (const Error &e) {
            error = e.text();
        }
        lot = RecoveredLot(); // the grid's rows are no longer shared with this thread
        lock.lock();
        writing_ = false;
        error_ = error;
        wake_.notify_all();
        if (written_)
            QMetaObject::invokeMethod(
                this, [this, error] { written_(error); }, Qt::QueuedConnection);
    }
}

QString RecoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

namespace {

QString lockPathOf(const QString &path)
{
    return path + QStringLiteral(".lock");
}

// A lock that only a dead copy's crash can leave stale, however long the copy runs.
std::unique_ptr<QLockFile> lockFor(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(lockPathOf(path));
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

RecoveryFile ClaimRecoveryFile(const QString &folder)
{
    QDir().mkpath(folder);
    const qint64 pid = QCoreApplication::applicationPid();
    for (int n = 1;; ++n) {
        const QString path = QStringLiteral("%1/recovery.%2.%3.tsv").arg(folder).arg(pid).arg(n);
        // A file of that name is a dead copy's (of the same process number): it is left alone.
        if (QFileInfo::exists(path))
            continue;
        std::unique_ptr<QLockFile> lock = lockFor(path);
        if (lock->tryLock(0))
            return {path, std::move(lock)};
        if (n > 10000)
            return {path, nullptr}; // no lock can be made there; the writes will say why
    }
}

QStringList OrphanRecoveryFiles(const QString &folder)
{
    QFileInfoList candidates = QDir(folder).entryInfoList(
        {QStringLiteral("recovery.tsv"), QStringLiteral("recovery.*.tsv")}, QDir::Files,
        QDir::Time);
    QStringList orphans;
    for (const QFileInfo &file : candidates) {
        const QString path = file.absoluteFilePath();
        // A lock that can be taken is nobody's: its copy is gone (or never had one).
        std::unique_ptr<QLockFile> lock = lockFor(path);
        if (!lock->tryLock(0))
            continue;
        lock->unlock();
        orphans.append(path);
    }
    return orphans;
}

QString KeepRecoveryAside(const QString &path)
{
    const QFileInfo info(path);
    const QString stamp = info.lastModified().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString aside = info.absolutePath() + QStringLiteral("/recovery-%1.tsv").arg(stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = info.absolutePath() + QStringLiteral("/recovery-%1-%2.tsv").arg(stamp).arg(n);
    if (!QFile::rename(path, aside))
        return QString();
    QFile::remove(lockPathOf(path));
    QFile::remove(infoPathOf(path));
    // The one just set aside stays, and the newest of the others; the names sort as their
    // times do.
    QStringList kept = info.dir().entryList({QStringLiteral("recovery-*.tsv")}, QDir::Files,
                                            QDir::Name | QDir::Reversed);
    kept.removeAll(QFileInfo(aside).fileName());
    for (qsizetype i = KeptAsideRecoveries - 1; i < kept.size(); ++i)
        QFile::remove(info.dir().filePath(kept[i]));
    return aside;
}

void RemoveRecoveryFile(const QString &path)
{
    QFile::remove(path);
    QFile::remove(infoPathOf(path));
    QFile::remove(lockPathOf(path));
}
