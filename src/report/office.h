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

/// The options of a headless office of this process's own, with its private profile in the
/// folder: a pipe named after the process, so that no other office (the user's, another
/// command's) serves it, and ending it ends nobody else's work.
OfficeOptions OwnHeadlessOfficeOptions(const QString &profileDirectory);

/// One export's connection to the office, as whoever watches it sees it: the bridge it connects
/// over, how long the office call in progress has been waited for, and whether the connection
/// has been ended. Ending it, from any thread and at any moment, is never lost: a call that
/// waits for the office returns with an error, and a connection still to be made gives up. The
/// office calls of a thread go through the link that thread uses (OfficeLink::Use); a thread
/// that uses none connects over a link of its own that nobody ends.
class OfficeLink {
  public:
    OfficeLink();
    ~OfficeLink();
    OfficeLink(const OfficeLink &) = delete;
    OfficeLink &operator=(const OfficeLink &) = delete;

    /// Ends the connection, made or to be made, also under a call that is waited for.
    void end();
    /// Ends the connection between two calls: the next office call of the work is refused and a
    /// connection still to be made gives up, while a call in progress is left to return. (The
    /// bridge ended under a call that the office is answering can crash the office's library in
    /// this program; end() is for an office that no longer answers.)
    void stop();
    /// Whether the connection was ended or stopped.
    bool ended() const;
    bool stopped() const;
    /// How long the office call in progress has been waited for, in milliseconds; -1 when none is.
    qint64 callWaitMs() const;
    /// How much longer than the usual bound the call in progress may take (LongerCall).
    qint64 allowanceMs() const;

    /// While it lives, the office calls of the thread's link may take `ms` longer than the
    /// bound of a call: writing a big report into a file takes the longer the bigger it is.
    class LongerCall {
      public:
        explicit LongerCall(qint64 ms);
        ~LongerCall();
        LongerCall(const LongerCall &) = delete;
        LongerCall &operator=(const LongerCall &) = delete;

      private:
        OfficeLink *link_;
    };

    /// While it lives, the office calls of the thread that made it go through the link.
    class Use {
      public:
        explicit Use(OfficeLink &link);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

      private:
        OfficeLink *previous_;
    };

    struct State;                 ///< internal to src/report
    State &state() { return *d; } ///< internal to src/report
    /// The link the calling thread uses, or nullptr.
    static OfficeLink *current();

  private:
    std::unique_ptr<State> d;
};

/// Connects to the office on the pipe, starting one when none answers, over the link the thread
/// uses. Throws an Error when no office can be reached within the timeout or none is installed,
/// or when the link is ended.
/// `startedPid`, when given, is set to the process of the office when this call started one.
std::unique_ptr<SpreadsheetApplication> StartOffice(const OfficeOptions &options,
                                                    qint64 *startedPid = nullptr);

/// Ends a headless office reached on the pipe, closing its documents unsaved; does nothing
/// when none answers. Never used on an office with windows. Whether one answered.
bool TerminateHeadlessOffice(const OfficeOptions &options);

/// Ends a headless office that this program started (its process): asked as
/// TerminateHeadlessOffice asks (sent SIGTERM at once when it does not answer yet, still
/// starting), then waited for, and sent SIGTERM when it lingers, so that
/// nothing of it outlives the command that started it. When that process is gone already,
/// whatever answers on the pipe is not the one started, and is left alone.
void EndStartedHeadlessOffice(const OfficeOptions &options, qint64 pid);

/// Ends an office that this program started (its process, headless or not) when it holds no
/// document: a report written into a file leaves none behind, a report shown to the user stays
/// open in it, and so does the office. Whether it was ended.
bool EndStartedOfficeIfIdle(const OfficeOptions &options, qint64 pid);
