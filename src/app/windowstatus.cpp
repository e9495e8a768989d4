/*
 * Builds the contents of a status bar and keeps them up to date. A stretching message label shares
 * the line with two permanent labels that stay hidden until they have something to say. Messages
 * pass through showMessage, where one single-shot timer decides whether the text is wiped later;
 * recovery reports use that path too and also switch their own lasting mark.
 */
#include "windowstatus.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "widgets/messagelabel.h"

// The status bar is the parent of this object and of the labels, so it must outlive every call and
// deletes them all with itself.
WindowStatus::WindowStatus(QStatusBar *line) : QObject(line), line_(line)
{
    line_->setObjectName(QStringLiteral("StatusLine"));
    line_->setSizeGripEnabled(false);
    // The message is a line of its own, not the status bar's passing message: that one is only
    // painted, and the first hover over a menu item wipes it.
    message_ = new MessageLabel(line_);
    message_->setObjectName(QStringLiteral("StatusMessage"));
    message_->setAccessibleDescription(QStringLiteral("Сообщение"));
    message_->setSpoken(true);
    // Stretch 1 gives the message the free width, while the permanent labels sit at the right end.
    line_->addWidget(message_, 1);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { message_->setMessage({}); });
    withoutVolume_ = new QLabel(line_);
    withoutVolume_->setObjectName(QStringLiteral("WithoutVolumeLabel"));
    withoutVolume_->setStyleSheet(QStringLiteral("color: maroon;"));
    line_->addPermanentWidget(withoutVolume_);
    withoutVolume_->hide();
    unprotected_ = new QLabel(QStringLiteral("Партия не защищена от сбоя"), line_);
    unprotected_->setObjectName(QStringLiteral("UnprotectedLabel"));
    unprotected_->setStyleSheet(QStringLiteral("color: white; background-color: maroon;"
                                               " padding: 0 4px;"));
    line_->addPermanentWidget(unprotected_);
    unprotected_->hide();
}

void WindowStatus::showMessage(const QString &message, int timeoutMs, bool spoken)
{
    message_->setMessage(message, spoken);
    // A message without a time limit must stop the timer: if a 10000 ms message is replaced after
    // 4 seconds, the remaining 6 seconds would otherwise wipe the new text. Starting the timer
    // again restarts the full interval.
    if (timeoutMs > 0 && !message.isEmpty())
        timer_->start(timeoutMs);
    else
        timer_->stop();
}

void WindowStatus::showTotals(const QString &grandTotal, const QString &pieces,
                              const QString &withoutVolume)
{
    line_->setAccessibleName(grandTotal.simplified() + QLatin1Char(' ') + pieces);
    withoutVolume_->setText(withoutVolume);
    withoutVolume_->setAccessibleName(withoutVolume);
    withoutVolume_->setVisible(!withoutVolume.isEmpty());
}

// An empty problem announces that writing works again, even when no problem was shown before, so
// call it on a change of state.
void WindowStatus::showRecoveryProblem(const QString &problem)
{
    // Said once in the message line; the mark stays while the lot is not protected.
    unprotected_->setToolTip(problem);
    unprotected_->setAccessibleName(
        problem.isEmpty() ? QString() : QStringLiteral("Партия не защищена от сбоя. ") + problem);
    unprotected_->setVisible(!problem.isEmpty());
    if (problem.isEmpty())
        showMessage(QStringLiteral("Файл восстановления снова записывается."), 10000);
    else
        showMessage(problem);
}
