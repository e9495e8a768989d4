#pragma once
// Logs as a file measured them, before they belong to a lot: the species as the file names it,
// the length, the top diameter under bark, the pieces, when, and where in the file.

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "common/tallylog.h"

struct MeasuredLog {
    QString group;       ///< the species (group) as the file names it
    double lengthCm = 0; ///< 0 when the file gives none
    int hundredths = 0;  ///< the top diameter under bark, 0 when the file gives none
    int pieces = 1;
    std::optional<LogTime> time; ///< when the log was cut or measured, if the file says
    int line = 0;                ///< the file's line the log begins on
};

/// What a file gave: its logs, or why it cannot be read (and on which line, if one).
struct MeasuredLogs {
    QList<MeasuredLog> logs;
    QString kind;  ///< "файл харвестера" or "список брёвен"
    QString error; ///< empty when the file was read
    int errorLine = 0;
    bool cancelled = false;
    bool ok() const { return error.isEmpty() && !cancelled; }
};

/// Told how many bytes of the file are read; returns false to stop reading.
using ReadProgress = std::function<bool(qint64 bytesRead)>;
