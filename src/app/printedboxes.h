#pragma once
// What the commands without a window say: a line on stdout or stderr, and the boxes a work table
// or the tables would show, printed and counted.

#include <cstdio>

#include <QString>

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

  private:
    void say(const QString &text)
    {
        ++count;
        print(stderr, QStringLiteral("  сообщение: ") + text);
    }
};
