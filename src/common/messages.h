#pragma once
// Every message box of the program goes through this one interface. The core is given the boxes
// to tell the user through; the windows install the implementation that shows real boxes
// (widgets/userboxes.h); tests install one that records the texts and answers the
// confirmations, so no test ever runs a real modal loop.

#include <QString>

/// The answer to a question of the program's own.
enum class Answer { Yes, No, Cancel };

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    /// The program's own message: OK button, the application title as caption, no icon.
    virtual void plain(const QString &text) = 0;
    /// The standard error report: error icon, OK, the application title as caption.
    virtual void error(const QString &text) = 0;
    /// The toolkit's warning dialog: caption "Warning", button "OK".
    virtual void warning(const QString &text) = 0;
    /// The toolkit's confirmation box: caption "Confirm", "&Yes" (default) and "&No"; Escape is No.
    virtual bool confirm(const QString &text) = 0;
    /// A plain box with a caption of its own, OK only, no icon.
    virtual void captioned(const QString &caption, const QString &text) = 0;
    /// A question of the program's own: "Да" (default) and "Нет", and "Отмена" when asked for;
    /// the application title as caption. Escape and the title-bar button answer "Отмена" where
    /// there is one, else "Нет".
    virtual Answer question(const QString &text, bool withCancel) = 0;
};

/// Boxes that show nothing: a confirmation is declined, a question answered "Отмена" (or "Нет").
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

/// The application title: the executable's file name without its extension.
QString ApplicationTitle();
