/*
 * Hands out one forwarding object whose target can be swapped at any time, so a reference taken
 * before SetMessages() still reaches the boxes installed later.
 */
#include "userboxes.h"

namespace {

// Passes every box on to the boxes installed at the moment it is shown.
class InstalledBoxes final : public MessageBoxes {
  public:
    MessageBoxes *installed = nullptr;

    void plain(const QString &text) override { target().plain(text); }
    void error(const QString &text) override { target().error(text); }
    void warning(const QString &text) override { target().warning(text); }
    bool confirm(const QString &text) override { return target().confirm(text); }
    void captioned(const QString &caption, const QString &text) override
    {
        target().captioned(caption, text);
    }
    Answer question(const QString &text, bool withCancel) override
    {
        return target().question(text, withCancel);
    }

  private:
    MessageBoxes &target()
    {
        // Stands in while the pointer is null, so callers need no check of their own.
        static SilentBoxes silent;
        return installed ? *installed : silent;
    }
};

InstalledBoxes &installedBoxes()
{
    static InstalledBoxes boxes;
    return boxes;
}

} // namespace

MessageBoxes &Messages()
{
    return installedBoxes();
}

MessageBoxes *SetMessages(MessageBoxes *boxes)
{
    MessageBoxes *previous = installedBoxes().installed;
    // Only the pointer is kept: the boxes must live until others, or nullptr, are installed.
    installedBoxes().installed = boxes;
    return previous;
}
