#pragma once
// The lot on the work table as a document: the file it was opened from or saved to, whether it
// has changes that are not in that file, the title that says both, and the recovery file written
// a moment after every change. It opens and saves lot files, asks before unsaved changes are
// dropped, and at start offers the lot that a crash left in the recovery file.

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "lots/filestamp.h"
#include "lots/lotfile.h"

class Autosave;
class MessageBoxes;
class WorkTable;

/// The file dialogs' filter of lot files.
QString LotFileFilter();

class LotDocument : public QObject {
    Q_OBJECT
  public:
    /// `dialogParent` is the window the file dialogs open over.
    LotDocument(WorkTable &table, MessageBoxes &boxes, QWidget *dialogParent);
    ~LotDocument() override;

    /// The lot file of the lot on the table; empty when it has none.
    const QString &path() const { return path_; }
    /// The lot has changes that are not in its file.
    bool modified() const;
    /// "Дербаль v. 2.0 — партия.tsv*": the lot's file, and a star while it has unsaved changes.
    QString title() const;
    Autosave &autosave() { return *autosave_; }

    /// Ask for the file to open or to save as; an empty text cancels. Tests replace them.
    std::function<QString()> askOpenPath;
    std::function<QString()> askSavePath;

    /// Opens a lot file: asks to save unsaved changes first, reads the file, sets the material
    /// and its tables, restores the rows and recomputes their volumes. A file that cannot be
    /// used is told with its line and leaves the lot on screen as it was. Returns whether the
    /// lot was opened.
    bool open(const QString &path);
    /// Saves the lot to the file; returns whether it did.
    bool save(const QString &path);
    /// Asks to save unsaved changes; false when the user cancels or the save fails.
    bool maybeSave();
    /// At start: offers the lot of a recovery file that a normal end did not clear.
    void offerRecovery();
    /// A normal end of the program: the recovery file goes.
    void endNormally();
    /// The system ends the program (a logout, a kill): a lot with something to recover stays
    /// in the recovery file, written to its last change; a lot saved as it stands, or none,
    /// leaves nothing to offer at the next start.
    void endBySystem();

    // The file menu's commands.
    void openChosen();
    void saveToItsFile();
    void saveAs();

  signals:
    void titleChanged();
    /// The lot was opened from the file or saved into it.
    void fileUsed(const QString &path);
    /// The lot is in its file: just written there, or (written false) already as the file holds it.
    void saved(const QString &path, bool written);
    /// The recovery file cannot be written (why), or can again (an empty text).
    void recoveryProblem(const QString &problem);
    /// A lot was put on the table; whether its material's tables loaded as its command loads them.
    void lotOpened(bool listsLoaded);

  private:
    void lotChanged();
    void recoveryWritten(const QString &failure);
    /// Offers the lot of one recovery file; true when it was restored.
    bool offerRecoveryFrom(const QString &path);
    void newLotStarted();
    void setPath(const QString &path);
    /// Puts a lot read from a file on the table; false (and nothing changed) when the tables
    /// cannot take it. A refused row is told by its line in a file whose rows begin after
    /// linesBeforeRows.
    bool apply(Lot lot, const QString &path, int linesBeforeRows = LotLinesBeforeRows);

    WorkTable &table_;
    MessageBoxes &boxes_;
    std::unique_ptr<Autosave> autosave_;
    QString path_;
    FileStamp pathStamp_; // the lot's file as it was opened or last saved; none when not known
    quint64 savedGeneration_ = 0; // the table's count of changes when last saved, opened or started
    quint64 autosaved_ = 0;       // the count when the lot last went to the recovery file
    bool restored_ = false;       // the lot came from the recovery file and is in no file yet
    QString recoveryFailure_;     // why the recovery file was last not written; empty when it was
};
