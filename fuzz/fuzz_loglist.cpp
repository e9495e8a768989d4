// Fuzz target: a list of logs as text, any bytes, laid out as its beginning suggests. Reading
// never fails; what it reads is placed by the shipped roundwood tables, and every log is either
// placed or left out with a reason.

#include <cstdint>
#include <cstdlib>

#include <QBuffer>

#include "common/messages.h"
#include "imports/importplan.h"
#include "imports/loglist.h"
#include "lotrules/materiallists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SilentBoxes boxes;
    static MaterialLists *lists = [] {
        auto *made = new MaterialLists(TableFolder(QStringLiteral(DERBAL_SHIPPED_TABLES)), boxes);
        made->loadSpecies();
        made->setMaterial(Material::Roundwood);
        made->loadMaterial(Material::Roundwood);
        return made;
    }();
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const MeasuredLogs read = ReadLogList(buffer, GuessLogListLayout(bytes));
    const ImportTables tables = ImportTablesOf(*lists);
    const ImportPlan plan = PlanImport(read.logs, tables, {}, {0, 0});
    if (plan.logs.size() + plan.leftOut.size() != read.logs.size())
        std::abort();
    return 0;
}
