#pragma once
// The journal of the tally: every log the lot keeps, newest first, with its time, species,
// length, measured diameter and class. Delete takes the selected logs that are in view out of the
// lot, Enter makes the row of the current log the grid's current row; the window does both, the
// dialog only shows and forwards. A window of its own beside the main one, so that the tally goes
// on while it is open; it opens on the newest log, and no selection outlives it.

#include <functional>

#include <QDialog>
#include <QList>

class MessageLabel;
class QPushButton;
class QTableView;
class TallyLogsModel;

class JournalDialog : public QDialog {
  public:
    JournalDialog(TallyLogsModel *model, QWidget *parent);

    QTableView *logGrid;        ///< the logs, newest first
    MessageLabel *messageLabel; ///< what the last command did
    QPushButton *removeButton;  ///< "Убрать"
    QPushButton *goToRowButton; ///< "К строке"

    /// Delete: the positions of the selected logs in view (0: the oldest).
    std::function<void(QList<qsizetype> positions)> onRemove;
    /// Enter: the position of the current log.
    std::function<void(qsizetype position)> onGoToRow;

    /// Shows what a command did; a refusal sounds.
    void showOutcome(bool taken, const QString &message);
    /// What sounds a refusal: the system's beep unless the window says otherwise.
    std::function<void()> refusalSound;
    /// The newest log alone selected and current, in view.
    void showNewest();
    /// Shown in front at the newest log, the keys in the list of logs.
    void openAtNewest();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

  private:
    void placeCurrentLogAgain();
    void remove();
    void goToRow();
    void showCount();

    TallyLogsModel *model_;
};
