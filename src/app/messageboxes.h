#pragma once
// The real message boxes: QMessageBox with the captions and button texts the program uses.

#include "common/messages.h"

class WidgetMessageBoxes final : public MessageBoxes {
  public:
    void plain(const QString &text) override;
    void error(const QString &text) override;
    void warning(const QString &text) override;
    bool confirm(const QString &text) override;
    void captioned(const QString &caption, const QString &text) override;
    Answer question(const QString &text, bool withCancel) override;
};
