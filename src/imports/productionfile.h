#pragma once
// A harvester's production file (StanForD 2010 "HarvestedProduction", .hpr, XML in the namespace
// urn:skogforsk:stanford2010), read as a stream: every Log of every processed Stem is a log of
// one piece, of the species group the stem names, its top diameter under bark ("Top ub") and
// its length in the file's units, at the stem's harvest time or the file's creation time.
//
// A big file is read in parts side by side, two a processor: each part is the file's head and
// a run of its stems, split where a stem begins. A file whose parts do not join as one document
// (a stem's tag inside a comment, a namespace prefix, a fault) is read again whole, so that
// what it gives never depends on where it was split.

#include <functional>

#include <QByteArray>
#include <QIODevice>

#include "measuredlogs.h"

/// Whether the beginning of a file looks like a production file (an XML root element named
/// HarvestedProduction), so that it is read as one.
bool LooksLikeProductionFile(const QByteArray &head);

MeasuredLogs ReadProductionFile(QIODevice &file, const ReadProgress &progress = {});

/// How a file is split to be read side by side.
struct ProductionFileParts {
    int count = 0; ///< 0: two a processor, so that a slower processor keeps no one waiting
    qint64 smallest = 16 * 1024 * 1024; ///< bytes; a smaller file is read whole
    /// Called on each part's thread before the part is read (tests fault a part with it).
    std::function<void(qsizetype part)> beforePart;
};

/// Reads the file at the path, a big one in parts side by side. The progress is told on the
/// calling thread.
MeasuredLogs ReadProductionFile(const QString &path, const ReadProgress &progress = {},
                                const ProductionFileParts &parts = {});
