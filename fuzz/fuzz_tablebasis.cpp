// Fuzz target: the basis file of a table folder, any bytes. Reading never fails; every material
// it takes has a basis, and every problem names the file.

#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "tables/tablebasis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const TableBasis basis = ParseTableBasis(bytes, QStringLiteral("основание.txt"));
    for (const auto &[material, text] : basis.texts)
        if (text.isEmpty() || BasisLine(material, basis).isEmpty())
            std::abort();
    for (const QString &problem : basis.problems)
        if (!problem.startsWith(QStringLiteral("основание.txt")))
            std::abort();
    return 0;
}
