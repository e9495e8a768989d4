// Fuzz target: any bytes as a lot file. The reader never fails other than with a message and its
// line; a lot that opens (its rows, details and the logs of its tally) saves to a text that opens
// as the same lot.

#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "lots/lotfile.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const LotParse parse = ParseLotFile(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!parse.ok()) {
        check(parse.line >= 0 && parse.lot.rows.isEmpty());
        return 0;
    }
    check(parse.line == 0);
    const LotParse again = ParseLotFile(LotFileText(parse.lot));
    check(again.ok());
    check(again.lot == parse.lot);
    return 0;
}
