#pragma once
// A file of measured logs opened for import: a harvester's production file or a list of logs,
// whichever its beginning shows.

#include <optional>

#include <QString>

#include "loglist.h"
#include "measuredlogs.h"

/// The kinds of file measured logs are imported from.
enum class ImportFormat {
    ProductionFile, ///< a harvester's production file (StanForD 2010, .hpr)
    LogList,        ///< a list of logs, a line each (a caliper's, a spreadsheet's)
};

/// What a file is, before its logs are read: a production file, or a list of logs with the
/// layout its beginning suggests; or why it cannot be read.
struct ImportFileKind {
    ImportFormat format = ImportFormat::LogList;
    LogListLayout layout; ///< a list's
    QString error;
    qint64 size = 0;
};

/// Looks at the file: a path that is no regular file (a folder, a pipe, a device) or cannot be
/// opened is refused, in words for the user.
ImportFileKind LookAtImportFile(const QString &path);

/// Reads the file's logs; a list by the layout given, else by the one its beginning suggests.
MeasuredLogs ReadMeasuredLogs(const QString &path, const ReadProgress &progress = {},
                              const std::optional<LogListLayout> &layout = {});
/// The same for a file already looked at.
MeasuredLogs ReadMeasuredLogs(const QString &path, const ImportFileKind &kind,
                              const ReadProgress &progress,
                              const std::optional<LogListLayout> &layout = {});

/// What is said of a file that cannot be imported: "Файл «path», строка N: why." — the line when
/// it is known, and one full stop, also after a reason that brings its own.
QString ImportProblemText(const QString &path, int line, const QString &reason);
