#pragma once
// The line under the main window: the message that says what the user should know now (heard
// by a screen reader as it changes, wiped after its time), the rows without a volume, the
// lasting mark of a lot the recovery file does not protect, and the lot's total as the line's
// accessible name, so that a screen reader asked for the window's status reads it.

#include <QObject>
#include <QString>

class MessageLabel;
class QLabel;
class QStatusBar;
class QTimer;

class WindowStatus : public QObject {
  public:
    /// Fills the window's status bar.
    explicit WindowStatus(QStatusBar *line);

    /// Shows a message, for the time given (0: until the next one).
    void showMessage(const QString &message, int timeoutMs = 0, bool spoken = true);
    /// The lot's total as the line's name, and the rows without a volume when there are some.
    void showTotals(const QString &grandTotal, const QString &pieces, const QString &withoutVolume);
    /// Why the recovery file cannot be written (empty: it is written again): said once in the
    /// message, and marked while it lasts.
    void showRecoveryProblem(const QString &problem);

  private:
    QStatusBar *line_;
    MessageLabel *message_;
    QLabel *withoutVolume_;
    QLabel *unprotected_;
    QTimer *timer_;
};
