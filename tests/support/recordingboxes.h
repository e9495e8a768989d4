#pragma once
// Message boxes for tests: every box is recorded instead of shown, and confirmations are
// answered from a queue (Yes when the queue is empty). The core is given them; window tests
// install them for every window (installedboxes.h).

#include <QList>
#include <QString>
#include <QStringList>

#include "common/messages.h"

class RecordingBoxes : public MessageBoxes {
  public:
    struct Box {
        QString kind; ///< "plain", "error", "warning", "confirm" or the caption of a captioned box
        QString text;
    };

    void plain(const QString &text) override { boxes.append({QStringLiteral("plain"), text}); }
    void error(const QString &text) override { boxes.append({QStringLiteral("error"), text}); }
    void warning(const QString &text) override { boxes.append({QStringLiteral("warning"), text}); }
    bool confirm(const QString &text) override
    {
        boxes.append({QStringLiteral("confirm"), text});
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    void captioned(const QString &caption, const QString &text) override
    {
        boxes.append({caption, text});
    }
    Answer question(const QString &text, bool withCancel) override
    {
        boxes.append({QStringLiteral("question"), text});
        if (!questionAnswers.isEmpty())
            return questionAnswers.takeFirst();
        return withCancel ? Answer::Cancel : Answer::No;
    }

    QStringList texts() const
    {
        QStringList all;
        for (const Box &b : boxes)
            all.append(b.kind + u':' + b.text);
        return all;
    }
    void clear() { boxes.clear(); }

    QList<Box> boxes;
    QList<bool> answers;
    QList<Answer> questionAnswers; ///< answers to questions; Cancel (or No) when empty
};
