#pragma once
// The reader of a production file's XML, over the whole file or over one part of it: a part is
// the file's head (everything before its first stem: declarations, header, species groups), a
// run of stems and the end tags of what the head left open — a document of its own, so that
// parts of a big file are read side by side and joined.

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>

#include "measuredlogs.h"

/// What one stream of a production file gave, before the parts are joined.
struct ProductionPart {
    QList<MeasuredLog> logs;            ///< in the file's order, their groups not yet named
    QList<QString> groupKeys;           ///< the species group key of each log
    QHash<QString, QString> groupNames; ///< key → name, from the definitions read
    std::optional<LogTime> created;     ///< the file's creation date, if read
    QString error;                      ///< empty when read
    int errorLine = 0;
    bool cancelled = false;
};

/// Reads the stream; `goOn` is told the bytes read of it now and then, and stops the reading
/// by returning false.
ProductionPart ReadProductionStream(QIODevice &stream, const ReadProgress &goOn = {});

/// The parts' logs in order, each named by its group and timed by the file when its stem is not.
MeasuredLogs JoinProductionParts(QList<ProductionPart> parts);
