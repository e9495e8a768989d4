#pragma once
// Reaching LibreOffice Calc. The office listens on a UNO pipe, a local socket only this user can
// open, whose name is fixed per user, so that the next export reuses the office the last one
// started. On a desktop the office is visible and uses the user's own profile, so the finished
// report appears in the user's Calc; without a display (or when a test asks) it runs headless
// with a private profile. The program never ends an office the user can see.

#include <memory>

#include <QString>

#include "automation.h"

struct OfficeOptions {
    QString pipeName;         ///< the UNO pipe the office listens on
    bool headless = false;    ///< no windows at all
    QString profileDirectory; ///< a private profile; empty for the user's own
    int timeoutMs = 30000;    ///< how long to wait for a starting office to answer
};

/// The options of this user's session: pipe "derbal-<uid>", headless when there is no display.
OfficeOptions DefaultOfficeOptions();

/// Connects to the office on the pipe, starting one when none answers. Throws an Error when no
/// office can be reached within the timeout or none is installed.
std::unique_ptr<SpreadsheetApplication> StartOffice(const OfficeOptions &options);

/// How long the office call in progress has been waited for, in milliseconds; -1 when none is.
qint64 OfficeCallWaitMs();

/// Ends the latest connection to the office, from any thread: a call that waits for the office
/// returns with an error, and a StartOffice that waits for an answer gives up. The next
/// StartOffice connects anew.
void EndOfficeConnection();

/// Ends a headless office reached on the pipe, closing its documents unsaved; does nothing
/// when none answers. Never used on an office with windows.
void TerminateHeadlessOffice(const OfficeOptions &options);
