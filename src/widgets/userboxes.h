#pragma once
// The message boxes the windows show, installed once by the program (or by a test) for every
// window. Messages() is the one object the windows and the work table are given: it passes each
// box on to whatever is installed when the box is asked for.

#include "common/errors.h"
#include "common/messages.h"

/// The boxes in force. Before anything is installed, messages go to a sink that drops them.
MessageBoxes &Messages();
/// Installs the boxes to use; nullptr goes back to the sink. Returns the previous one.
MessageBoxes *SetMessages(MessageBoxes *boxes);

/// Shows the standard error report in the installed boxes.
inline void ShowErrorReport(const QString &text)
{
    ShowErrorReport(Messages(), text);
}

/// Runs one user action of a window and reports whatever error ends it in the installed boxes.
template <class Work> bool RunAction(Work &&work)
{
    return RunAction(Messages(), std::forward<Work>(work));
}
