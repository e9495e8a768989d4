#pragma once
// Keeps the lot safe while the user works: after every change the lot goes to a recovery file,
// written atomically by a thread of its own so that the pick never waits for the disk. The lot
// is taken a fifth of a second after the first change that is not yet written (a copy of the
// grid's rows costs nothing), so that a burst of picks is written once and a pick never pays
// for a copy. A normal end of the program removes the file; finding it at start means the
// program did not end normally, and the lot can be restored.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <QObject>
#include <QString>
#include <QTimer>

#include "lotfile.h"

class Autosave : public QObject {
  public:
    /// `snapshot` gives the lot as it is now; it is called on this object's thread.
    Autosave(QString path, std::function<Lot()> snapshot, int delayMs = 200);
    ~Autosave();
    Autosave(const Autosave &) = delete;
    Autosave &operator=(const Autosave &) = delete;

    const QString &path() const { return path_; }

    /// The lot changed: it is taken shortly and written in the background.
    void changed();
    /// Writes the lot as it is now, and waits until it is on disk (or has failed to get there).
    void flush();
    /// A normal end: waits for the writer and removes the recovery file.
    void clear();
    /// Why the last write failed; empty when it did not.
    QString lastError();

  private:
    void run();
    void hand(Lot lot);
    void wait();

    QString path_;
    std::function<Lot()> snapshot_;
    QTimer delay_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Lot> pending_;
    bool writing_ = false;
    bool stop_ = false;
    QString error_;
    std::thread thread_; // started at the end of the constructor, joined by the destructor
};

/// The recovery file of this user: "recovery.tsv" in the program's data folder.
QString RecoveryFilePath();

/// Moves a recovery file aside, named with its time ("recovery-2026-12-15_10-12-33.tsv"), never
/// deleting it; returns the new path, or an empty text when it could not be moved.
QString KeepRecoveryAside(const QString &path);
