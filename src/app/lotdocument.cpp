/*
 * Ties the lot on the work table to a file and to a recovery file. Whether the lot has unsaved
 * changes comes from comparing the table's generation with the one noted in savedGeneration_, or
 * from restored_. Opening and restoring both pass through apply(), which puts the lot on the table
 * and then calls setPath(); saving writes first and calls setPath() afterwards. setPath() forgets
 * the file's stamp, so its callers set the stamp after it. That stamp later shows whether someone
 * else has changed the file.
 */
#include "lotdocument.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "common/errors.h"
#include "common/version.h"
#include "lots/autosave.h"
#include "worktable/worktable.h"

QString LotFileFilter()
{
    return QStringLiteral("Партии лесоматериалов (*.tsv);;Все файлы (*)");
}

// The callbacks given to Autosave read members declared after autosave_, which are not built yet
// at that moment, so they must not be called from its constructor.
LotDocument::LotDocument(WorkTable &table, MessageBoxes &boxes, QWidget *dialogParent)
    : QObject(dialogParent), table_(table), boxes_(boxes),
      autosave_(std::make_unique<Autosave>(
          ClaimRecoveryFile(RecoveryFolder()),
          [this] {
              // What a recovery file needs besides the lot: its file, whether it was saved, and
              // the stamp. offerRecoveryFrom() reads these back after a crash.
              return RecoveredLot{table_.contents().lot(), path_, !modified(), pathStamp_};
          },
          200, [this](const QString &failure) { recoveryWritten(failure); }))
{
    askOpenPath = [this, dialogParent] {
        return QFileDialog::getOpenFileName(dialogParent, QStringLiteral("Открыть партию"), path_,
                                            LotFileFilter());
    };
    askSavePath = [this, dialogParent] {
        QString path = QFileDialog::getSaveFileName(
            dialogParent, QStringLiteral("Сохранить партию"),
            path_.isEmpty() ? QStringLiteral("партия.tsv") : path_, LotFileFilter());
        // A name typed without an extension gets one: "lot" becomes "lot.tsv", while "lot.txt"
        // stays as typed.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".tsv");
        return path;
    };
    connect(&table_, &WorkTable::changed, this, &LotDocument::lotChanged);
    connect(&table_, &WorkTable::newLotStarted, this, &LotDocument::newLotStarted);
    // A lot that the undo history puts back belongs to no file: saving it asks where.
    connect(&table_, &WorkTable::lotReplacedByHistory, this, [this] {
        path_.clear();
        pathStamp_ = {};
        emit titleChanged();
    });
}

// Defined here, where Autosave is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
LotDocument::~LotDocument() = default;

bool LotDocument::modified() const
{
    // A restored lot counts as changed even while the generations agree, because setPath() has
    // just noted the current one. Only a save, another lot opened or a new lot ends that.
    return restored_ || table_.contents().generation() != savedGeneration_;
}

QString LotDocument::title() const
{
    QString title = ProgramTitle();
    if (!path_.isEmpty())
        title += QStringLiteral(" — ") + QFileInfo(path_).fileName();
    return table_.contents().hasTable() && modified() ? title + u'*' : title;
}

void LotDocument::lotChanged()
{
    // The table may report a change while its generation is the same; the recovery file is then
    // left alone and only the title is refreshed.
    if (table_.contents().hasTable() && table_.contents().generation() != autosaved_) {
        autosaved_ = table_.contents().generation();
        autosave_->changed();
    }
    emit titleChanged();
}

void LotDocument::newLotStarted()
{
    path_.clear();
    pathStamp_ = {};
    // The new lot's generation counts as saved, so dropping a lot that was started and never
    // touched asks nothing.
    savedGeneration_ = table_.contents().generation();
    restored_ = false;
    emit titleChanged();
}

void LotDocument::setPath(const QString &path)
{
    path_ = path;
    // The old stamp belongs to the former file. Until a caller sets a new one the stamp is
    // unknown, and save() does not ask about foreign changes.
    pathStamp_ = {};
    savedGeneration_ = table_.contents().generation();
    restored_ = false;
    // The recovery file keeps the lot's file and that it is saved.
    if (table_.contents().hasTable())
        autosave_->changed();
    emit titleChanged();
    // The path is empty when a recovered lot had no file; there is then no file to report as used.
    if (!path_.isEmpty())
        emit fileUsed(path_);
}

void LotDocument::openChosen()
{
    const QString path = askOpenPath ? askOpenPath() : QString();
    if (!path.isEmpty())
        open(path);
}

void LotDocument::saveToItsFile()
{
    // An unchanged lot is still written if the file's stamp no longer matches. Only when both
    // agree is the save skipped and reported with written false.
    if (path_.isEmpty())
        saveAs();
    else if (modified() || StampOf(path_) != pathStamp_)
        save(path_);
    else
        emit saved(path_, false); // a lot as its file holds it needs no save
}

void LotDocument::saveAs()
{
    const QString path = askSavePath ? askSavePath() : QString();
    if (!path.isEmpty())
        save(path);
}

bool LotDocument::save(const QString &path)
{
    if (!table_.contents().hasTable())
        return false;
    // Another window or program may have saved the file since this lot was read from it or
    // saved into it: its work is not overwritten without asking.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The question is asked only for the lot's own file and only when its stamp is known. Any
    // answer but Yes leaves the file alone and reports the save as not done.
    if (absolute == path_ && pathStamp_.exists && StampOf(path_) != pathStamp_ &&
        boxes_.question(QStringLiteral("Файл партии изменён другой программой после открытия. "
                                       "Перезаписать?"),
                        false) != Answer::Yes)
        return false;
    // The order matters. If the write throws, setPath() is not reached, and the lot keeps its old
    // file and its star. The stamp is taken after the write, or this save would look like a
    // foreign change next time, and after setPath(), which clears it.
    const bool written = RunAction(boxes_, [&] {
        SaveLotFile(path, table_.contents().lot());
        setPath(absolute);
        pathStamp_ = StampOf(absolute);
    });
    if (written)
        emit saved(absolute, true);
    return written;
}

bool LotDocument::maybeSave()
{
    if (!table_.contents().hasTable() || !modified())
        return true;
    switch (boxes_.question(QStringLiteral("Сохранить изменения в партии?"), true)) {
    case Answer::Yes: {
        // A lot without a file asks where to save. Cancelling that dialog or failing to save
        // returns false, so the caller does not go on to drop the lot.
        const QString path = path_.isEmpty() && askSavePath ? askSavePath() : path_;
        return !path.isEmpty() && save(path);
    }
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

bool LotDocument::open(const QString &path)
{
    if (!maybeSave())
        return false;
    // Stamped before reading: if another program writes the file in between, the stamp is already
    // out of date and the next save asks.
    const FileStamp stamp = StampOf(path);
    LotParse parse = ReadLotFile(path);
    if (!parse.ok()) {
        ShowErrorReport(boxes_, LotErrorText(path, parse));
        return false;
    }
    if (!apply(std::move(parse.lot), QFileInfo(path).absoluteFilePath(), parse.linesBeforeRows))
        return false;
    pathStamp_ = stamp;
    return true;
}

bool LotDocument::apply(Lot lot, const QString &path, int linesBeforeRows)
{
    // Counted now, because the lot is moved away on the next line and the count is still needed
    // for the messages.
    const int rows = static_cast<int>(lot.rows.size());
    const LotRecount recount = table_.setLot(std::move(lot));
    if (!recount.taken()) {
        const QString shownPath = path.isEmpty() ? QStringLiteral("восстановленной партии") : path;
        ShowErrorReport(boxes_,
                        LotErrorText(shownPath, recount.refusalInFile(linesBeforeRows, rows)));
        return false;
    }
    emit lotOpened(recount.listsLoaded);
    // Called after setLot(), so that the generation noted as saved is the one with this lot on the
    // table. Noted earlier, a lot just opened could show as changed.
    setPath(path);
    lotChanged();

    if (recount.changedRows > 0 || !recount.firstFailure.isEmpty()) {
        QString text;
        if (recount.changedRows > 0)
            text = QStringLiteral("Объёмы строк партии пересчитаны по таблицам, что лежат при "
                                  "программе: в %1 из %2 строк они не те, что записаны в файле "
                                  "(таблицы изменились с тех пор).")
                       .arg(recount.changedRows)
                       .arg(rows);
        if (!recount.firstFailure.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) +
                    QStringLiteral("Часть объёмов не пересчитана и оставлена как в файле: ") +
                    recount.firstFailure;
        boxes_.plain(text);
    }
    return true;
}

void LotDocument::recoveryWritten(const QString &failure)
{
    // Told once when the writes begin to fail, and once when they work again.
    if (failure == recoveryFailure_)
        return;
    recoveryFailure_ = failure;
    emit recoveryProblem(failure.isEmpty()
                             ? QString()
                             : QStringLiteral("Партия не записывается в файл восстановления: ") +
                                   failure);
}

void LotDocument::offerRecovery()
{
    // Newest first; each left by a copy of the program that is gone.
    for (const QString &path : OrphanRecoveryFiles(RecoveryFolder()))
        if (offerRecoveryFrom(path))
            return;
}

bool LotDocument::offerRecoveryFrom(const QString &path)
{
    const QString time =
        QFileInfo(path).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    LotParse parse = ReadLotFile(path);
    if (!parse.ok()) {
        const QString aside = KeepRecoveryAside(path);
        const QString kept =
            aside.isEmpty()
                ? QStringLiteral("Отложить файл в сторону не удалось: он остался как %1.").arg(path)
                : QStringLiteral("Файл оставлен как %1.").arg(aside);
        boxes_.plain(QStringLiteral("Партия, не сохранённая при прошлом завершении программы "
                                    "(%1), не читается: %2. %3")
                         .arg(time, LotErrorText(path, parse), kept));
        return false;
    }
    // The lot's file and whether it was saved, as the lost copy kept them.
    const RecoveredLot info = ReadRecoveryInfo(path);
    // Put together before the lot is moved into apply() below.
    const QString what = QStringLiteral("%1, строк: %2 (%3)")
                             .arg(time)
                             .arg(parse.lot.rows.size())
                             .arg(MaterialName(parse.lot.material));
    // Where a question names a file, both texts are filled by one arg() call, so a "%2" inside a
    // file name is not taken for a place to fill.
    QString question;
    if (info.file.isEmpty())
        question = QStringLiteral("Прошлая работа с программой завершилась, не сохранив "
                                  "партию: %1. Восстановить её?")
                       .arg(what);
    else if (info.saved)
        question = QStringLiteral("Прошлая работа с программой завершилась, не закрыв партию "
                                  "«%1», сохранённую в файле: %2. Восстановить её?")
                       .arg(info.file, what);
    else
        question = QStringLiteral("Прошлая работа с программой завершилась, не сохранив "
                                  "изменения в партии «%1»: %2. Восстановить её?")
                       .arg(info.file, what);
    const Answer answer = boxes_.question(question, false);
    if (answer == Answer::Yes && apply(std::move(parse.lot), info.file, parse.linesBeforeRows)) {
        // Restored, with its file if it had one, and marked changed: what is on screen is the
        // recovery file's, not the file's. The restored lot is this copy's now: the old
        // recovery file goes, the new one is written at once. The file's stamp is the one the
        // lost copy knew, so that a save asks before it writes over what was saved there since.
        restored_ = true;
        // Set after apply(), like restored_, because setPath() inside it has cleared both.
        pathStamp_ = info.stamp;
        RemoveRecoveryFile(path);
        autosave_->changed();
        emit titleChanged();
        return true;
    }
    // Reached by a No, and also by a Yes when the tables refused the lot: either way the file is
    // kept under another name instead of being deleted.
    if (KeepRecoveryAside(path).isEmpty())
        boxes_.plain(QStringLiteral("Отложить файл восстановления в сторону не удалось: он остался "
                                    "как %1.")
                         .arg(path));
    return false;
}

void LotDocument::endNormally()
{
    autosave_->clear();
}

void LotDocument::endBySystem()
{
    // No question is asked here. A restored lot counts as modified, so it is written again even if
    // it was not edited since.
    if (table_.contents().hasTable() && modified())
        autosave_->flush();
    else
        autosave_->clear();
}
