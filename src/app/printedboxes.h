#pragma once
// What the commands without a window say: a line on stdout or stderr, and the boxes a work table
// or the tables would show, printed and counted.

#include <cstdio>

#include <QString>
#include <QStringList>

#include "common/messages.h"

inline void print(FILE *to, const QString &text)
{
    std::fputs(qUtf8Printable(text + u'\n'), to);
}

// The boxes of a command print their texts and count them.
class PrintedBoxes final : public MessageBoxes {
  public:
    int count = 0;
    void plain(const QString &text) override { say(text); }
    void error(const QString &text) override { say(text); }
    void warning(const QString &text) override { say(text); }
    bool confirm(const QString &text) override
    {
        say(text);
        return true;
    }
    void captioned(const QString &caption, const QString &text) override
    {
        say(caption + QStringLiteral(": ") + text);
    }
    Answer question(const QString &text, bool) override
    {
        say(text);
        return Answer::No;
    }

    /// The texts from now on are counted and kept, not printed, until released.
    void hold() { holding_ = true; }
    /// Prints the texts kept, and prints again as they come.
    void release()
    {
        holding_ = false;
        for (const QString &text : std::as_const(held_))
            print(stderr, text);
        held_.clear();
    }

  private:
    void say(const QString &text)
    {
        ++count;
        const QString line = QStringLiteral("  сообщение: ") + text;
        if (holding_)
            held_.append(line);
        else
            print(stderr, line);
    }

    bool holding_ = false;
    QStringList held_;
};
