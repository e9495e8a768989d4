#include "autosave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/errors.h"

Autosave::Autosave(QString path, std::function<Lot()> snapshot, int delayMs)
    : path_(std::move(path)), snapshot_(std::move(snapshot))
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

void Autosave::hand(Lot lot)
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
        Lot lot = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        QString error;
        try {
            QDir().mkpath(QFileInfo(path_).absolutePath());
            WriteFileAtomically(path_, LotFileText(lot));
        } catch (const Error &e) {
            error = e.text();
        }
        lot = Lot(); // the grid's rows are no longer shared with this thread
        lock.lock();
        writing_ = false;
        error_ = error;
        wake_.notify_all();
    }
}

QString RecoveryFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery.tsv");
}

QString KeepRecoveryAside(const QString &path)
{
    const QFileInfo info(path);
    const QString stamp = info.lastModified().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString aside = info.absolutePath() + QStringLiteral("/recovery-%1.tsv").arg(stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = info.absolutePath() + QStringLiteral("/recovery-%1-%2.tsv").arg(stamp).arg(n);
    return QFile::rename(path, aside) ? aside : QString();
}
