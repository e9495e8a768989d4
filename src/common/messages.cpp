#include "messages.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

class SilentBoxes final : public MessageBoxes {
  public:
    void plain(const QString &) override {}
    void error(const QString &) override {}
    void warning(const QString &) override {}
    bool confirm(const QString &) override { return false; }
    void captioned(const QString &, const QString &) override {}
    Answer question(const QString &, bool withCancel) override
    {
        return withCancel ? Answer::Cancel : Answer::No;
    }
};

SilentBoxes silentBoxes;
MessageBoxes *current = &silentBoxes;

} // namespace

MessageBoxes &Messages()
{
    return *current;
}

MessageBoxes *SetMessages(MessageBoxes *boxes)
{
    MessageBoxes *previous = current == &silentBoxes ? nullptr : current;
    current = boxes ? boxes : &silentBoxes;
    return previous;
}

QString ApplicationTitle()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
