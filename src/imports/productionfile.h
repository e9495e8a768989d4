#pragma once
// A harvester's production file (StanForD 2010 "HarvestedProduction", .hpr, XML in the namespace
// urn:skogforsk:stanford2010), read as a stream: every Log of every processed Stem is a log of
// one piece, of the species group the stem names, its top diameter under bark ("Top ub") and
// its length in the file's units, at the stem's harvest time or the file's creation time.

#include <QByteArray>
#include <QIODevice>

#include "measuredlogs.h"

/// Whether the beginning of a file looks like a production file (an XML root element named
/// HarvestedProduction), so that it is read as one.
bool LooksLikeProductionFile(const QByteArray &head);

MeasuredLogs ReadProductionFile(QIODevice &file, const ReadProgress &progress = {});
