// Fuzz target: a harvester's production file, any bytes. Reading never fails: it gives logs or
// an error, never both; a log's diameter and length are never negative.

#include <cstdint>
#include <cstdlib>

#include <QBuffer>

#include "imports/productionfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const MeasuredLogs read = ReadProductionFile(buffer);
    if (!read.error.isEmpty() && !read.logs.isEmpty())
        std::abort();
    for (const MeasuredLog &log : read.logs)
        if (log.hundredths < 0 || log.lengthCm < 0 || log.group.isEmpty())
            std::abort();
    return 0;
}
