// "--import FILE --output LOT": the logs of a harvester's production file or a list of logs,
// placed by the tally's rule into a lot of the material, written as a lot file.

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include "commandline.h"
#include "common/errors.h"
#include "imports/columnprofiles.h"
#include "imports/importfile.h"
#include "imports/importplan.h"
#include "imports/speciesnames.h"
#include "lotrules/lotrecount.h"
#include "lotrules/materiallists.h"
#include "printedboxes.h"

namespace {

std::optional<Material> MaterialCalled(const QString &name)
{
    if (name.isEmpty())
        return Material::Roundwood;
    for (Material material : AllMaterials)
        if (MaterialName(material).compare(name.simplified(), Qt::CaseInsensitive) == 0)
            return material;
    return std::nullopt;
}

} // namespace

int RunImportCommand(const CommandLine &line)
{
    const auto fail = [](const QString &text) {
        print(stderr, text);
        return 2;
    };
    const std::optional<Material> material = MaterialCalled(line.material);
    if (!material) {
        QStringList names;
        for (Material m : AllMaterials)
            names.append(QStringLiteral("«%1»").arg(MaterialName(m)));
        return fail(QStringLiteral("Материала «%1» нет; есть %2.")
                        .arg(line.material, names.join(QStringLiteral(", "))));
    }
    if (QFileInfo(line.output).suffix().compare(u"tsv", Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("Партия записывается в файл .tsv: «%1».").arg(line.output));

    const TableFolder folder = TableFolder::chosen(line.tableDirectory);
    PrintedBoxes boxes;
    MaterialLists lists(folder, boxes);
    const bool loaded = RunAction(boxes, [&] {
        lists.loadSpecies();
        lists.setMaterial(*material);
        lists.loadMaterial(*material);
    });
    if (!loaded || boxes.count > 0 || lists.species().items.isEmpty())
        return fail(QStringLiteral("Таблицы «%1» не годятся для импорта: о них есть сообщения "
                                   "выше.")
                        .arg(folder.path()));
    const QStringList species = lists.species().items;

    ImportChoices choices;
    choices.allowanceCm = line.allowanceCm;
    for (const QString &answer : line.speciesAnswers) {
        const qsizetype equals = answer.lastIndexOf(u'=');
        const QString group = answer.left(equals).trimmed();
        const QString named = answer.mid(equals + 1).trimmed();
        if (equals <= 0 || named.isEmpty())
            return fail(
                QStringLiteral("--species «%1»: пишется ГРУППА=Порода или ГРУППА=-.").arg(answer));
        int index = -1;
        if (named != u"-" && (index = SpeciesNamed(species, named)) < 0)
            return fail(QStringLiteral("--species «%1»: породы «%2» в списке нет (%3).")
                            .arg(answer, named, species.join(QStringLiteral(", "))));
        choices.speciesOfGroup.insert(FoldedSpeciesName(group), index);
    }

    // A list's columns named on the command line take the place of those its heading names.
    const ImportFileKind kind = LookAtImportFile(line.importFile);
    std::optional<LogListLayout> layout;
    if (!line.columns.isEmpty() && kind.error.isEmpty()) {
        if (kind.format != ImportFormat::LogList)
            return fail(QStringLiteral("--columns задаётся для списка брёвен, а «%1» — файл "
                                       "харвестера.")
                            .arg(line.importFile));
        QString why;
        if (!(layout = LayoutWithColumns(kind.layout, line.columns, &why)))
            return fail(why + u'.');
    }
    const MeasuredLogs read = ReadMeasuredLogs(line.importFile, kind, {}, layout);
    if (!read.ok())
        return fail(ImportProblemText(line.importFile, read.errorLine, read.error));
    const ImportTables tables = ImportTablesOf(lists);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    ImportPlan plan;
    if (!RunAction(boxes, [&] {
            plan = PlanImport(read.logs, tables, choices, {now, LocalOffsetAt(now)});
        }))
        return 2;
    if (!plan.unmatchedGroups.isEmpty()) {
        const QString first = plan.unmatchedGroups.first();
        return fail(
            QStringLiteral("Группы пород файла не сопоставлены с породами списка: %1. "
                           "Укажите, например, --species %2=%3 или --species %2=- "
                           "(не брать).")
                .arg(plan.unmatchedGroups.join(QStringLiteral(", ")), first, species.value(0)));
    }
    const auto sayLeftOut = [&](FILE *to) {
        if (plan.leftOut.isEmpty())
            return;
        print(to, QStringLiteral("Не взято: ") + plan.leftOutSummary() + u'.');
        for (const LeftOutLog &left : std::as_const(plan.leftOut))
            print(to,
                  QStringLiteral("  строка %1: %2 — %3").arg(left.line).arg(left.log, left.reason));
    };
    if (plan.logs.isEmpty()) {
        sayLeftOut(stderr);
        return fail(QStringLiteral("В файле «%1» нет брёвен, которые можно взять в партию.")
                        .arg(line.importFile));
    }
    Lot lot;
    lot.material = *material;
    try {
        AddLogsToLot(lot, plan.logs);
        const LotRecount recount = RecountLot(lot, folder, species);
        if (!recount.taken())
            return fail(QStringLiteral("Партия не сложилась: ") + recount.refusal + u'.');
        SaveLotFile(line.output, lot);
    } catch (const Error &error) {
        return fail(QStringLiteral("Партия не записана: ") + error.text());
    }
    print(stdout, QStringLiteral("Импорт: %1, строк %2 → %3")
                      .arg(LogsCounted(plan.pieces))
                      .arg(lot.rows.size())
                      .arg(QFileInfo(line.output).absoluteFilePath()));
    sayLeftOut(stdout);
    return 0;
}
