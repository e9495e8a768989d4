#pragma once
// Keeps the lot safe while the user works: after every change the lot goes to a recovery file,
// written atomically by a thread of its own so that the pick never waits for the disk. The lot
// is taken a fifth of a second after the first change that is not yet written (a copy of the
// grid's rows costs nothing), so that a burst of picks is written once and a pick never pays
// for a copy. A normal end of the program removes the file; finding it at start means the
// program did not end normally, and the lot can be restored.
//
// Every running copy of the program has a recovery file of its own, held with a lock beside it
// for as long as the copy runs: at start only the files whose copy is gone are offered, and an
// end removes only the copy's own file.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <memory>

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include "filestamp.h"
#include "lotfile.h"

/// What a recovery file keeps: the lot, the file it was opened from or saved to (empty when
/// none), whether it had no changes since, and the stamp that file had then, so that a restored
/// lot does not write over what another copy saved there meanwhile.
struct RecoveredLot {
    Lot lot;
    QString file;
    bool saved = false;
    FileStamp stamp;
};

/// The file, the saved state and the file's stamp kept beside a recovery file; nothing when it
/// has none (no stamp when an older version wrote it).
RecoveredLot ReadRecoveryInfo(const QString &recoveryPath);

/// A recovery file that this running copy of the program has claimed: its path, and the lock
/// beside it that says the copy is alive (none for a file given by path).
struct RecoveryFile {
    QString path;
    std::unique_ptr<QLockFile> lock;
};

/// A recovery file in the folder that no other running copy uses: "recovery.<pid>.<n>.tsv".
RecoveryFile ClaimRecoveryFile(const QString &folder);

/// The recovery files in the folder whose running copy is gone (a crash, a kill, a power cut),
/// newest first; the "recovery.tsv" of earlier versions among them.
QStringList OrphanRecoveryFiles(const QString &folder);

class Autosave : public QObject {
  public:
    /// `snapshot` gives the lot as it is now; it is called on this object's thread.
    /// `written` is told, on this object's thread, how each write ended: an empty text when the
    /// lot is on disk, else why not.
    Autosave(RecoveryFile file, std::function<RecoveredLot()> snapshot, int delayMs = 200,
             std::function<void(const QString &failure)> written = {});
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
    void hand(RecoveredLot lot);
    void wait();

    QString path_;
    std::unique_ptr<QLockFile> lock_;
    std::function<RecoveredLot()> snapshot_;
    std::function<void(const QString &failure)> written_;
    QTimer delay_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<RecoveredLot> pending_;
    bool writing_ = false;
    bool stop_ = false;
    QString error_;
    std::thread thread_; // started at the end of the constructor, joined by the destructor
};

/// The folder of this user's recovery files: the program's data folder.
QString RecoveryFolder();

/// Moves a recovery file aside, named with its time ("recovery-2026-12-15_10-12-33.tsv"); of
/// the files put aside the newest KeptAsideRecoveries stay, older ones are deleted. Returns the
/// new path, or an empty text when it could not be moved.
QString KeepRecoveryAside(const QString &path);
constexpr int KeptAsideRecoveries = 20;

/// Removes a recovery file with what is kept beside it (its lot's file and state, its lock).
void RemoveRecoveryFile(const QString &path);
