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

// Why the command refuses, said on stderr; the command ends with 2.
struct Refused {
    QString text;
};

Material MaterialCalled(const QString &name)
{
    if (name.isEmpty())
        return Material::Roundwood;
    QStringList names;
    for (Material material : AllMaterials) {
        if (MaterialName(material).compare(name.simplified(), Qt::CaseInsensitive) == 0)
            return material;
        names.append(QStringLiteral("«%1»").arg(MaterialName(material)));
    }
    throw Refused{
        QStringLiteral("Материала «%1» нет; есть %2.").arg(name, names.join(QStringLiteral(", ")))};
}

// The species list and the material's lists, loaded as the material's command loads them; any
// message about the tables means they cannot serve.
void LoadLists(MaterialLists &lists, Material material, PrintedBoxes &boxes)
{
    const bool loaded = RunAction(boxes, [&] {
        lists.loadSpecies();
        lists.setMaterial(material);
        lists.loadMaterial(material);
    });
    if (!loaded || boxes.count > 0 || lists.species().items.isEmpty())
        throw Refused{QStringLiteral("Таблицы «%1» не годятся для импорта: о них есть сообщения "
                                     "выше.")
                          .arg(lists.folder().path())};
}

// The allowance and the species answered for groups ("--species GROUP=Порода", "GROUP=-").
ImportChoices ChoicesOf(const CommandLine &line, const QStringList &species)
{
    ImportChoices choices;
    choices.allowanceCm = line.allowanceCm;
    for (const QString &answer : line.speciesAnswers) {
        const qsizetype equals = answer.lastIndexOf(u'=');
        const QString group = answer.left(equals).trimmed();
        const QString named = answer.mid(equals + 1).trimmed();
        if (equals <= 0 || named.isEmpty())
            throw Refused{
                QStringLiteral("--species «%1»: пишется ГРУППА=Порода или ГРУППА=-.").arg(answer)};
        int index = -1;
        if (named != u"-" && (index = SpeciesNamed(species, named)) < 0)
            throw Refused{QStringLiteral("--species «%1»: породы «%2» в списке нет (%3).")
                              .arg(answer, named, species.join(QStringLiteral(", ")))};
        choices.speciesOfGroup.insert(FoldedSpeciesName(group), index);
    }
    return choices;
}

// The file's logs; a list's columns named on the command line take the place of those its
// heading names.
MeasuredLogs ReadLogsOf(const CommandLine &line)
{
    const ImportFileKind kind = LookAtImportFile(line.importFile);
    std::optional<LogListLayout> layout;
    if (!line.columns.isEmpty() && kind.error.isEmpty()) {
        if (kind.format != ImportFormat::LogList)
            throw Refused{QStringLiteral("--columns задаётся для списка брёвен, а «%1» — файл "
                                         "харвестера.")
                              .arg(line.importFile)};
        QString why;
        if (!(layout = LayoutWithColumns(kind.layout, line.columns, &why)))
            throw Refused{why + u'.'};
    }
    MeasuredLogs read = ReadMeasuredLogs(line.importFile, kind, {}, layout);
    if (!read.ok())
        throw Refused{ImportProblemText(line.importFile, read.errorLine, read.error)};
    return read;
}

void SayLeftOut(FILE *to, const ImportPlan &plan)
{
    if (plan.leftOut.isEmpty())
        return;
    print(to, QStringLiteral("Не взято: ") + plan.leftOutSummary() + u'.');
    for (const LeftOutLog &left : plan.leftOut)
        print(to, QStringLiteral("  строка %1: %2 — %3").arg(left.line).arg(left.log, left.reason));
}

// The logs placed by the tally's rule; every group of the file must have its species.
ImportPlan PlanOf(const CommandLine &line, const MeasuredLogs &read, const ImportChoices &choices,
                  MaterialLists &lists, PrintedBoxes &boxes)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QStringList species = lists.species().items;
    ImportPlan plan;
    if (!RunAction(boxes, [&] {
            plan = PlanImport(read.logs, ImportTablesOf(lists), choices, {now, LocalOffsetAt(now)});
        }))
        throw Refused{};
    if (!plan.unmatchedGroups.isEmpty()) {
        const QString first = plan.unmatchedGroups.first();
        throw Refused{
            QStringLiteral("Группы пород файла не сопоставлены с породами списка: %1. "
                           "Укажите, например, --species %2=%3 или --species %2=- "
                           "(не брать).")
                .arg(plan.unmatchedGroups.join(QStringLiteral(", ")), first, species.value(0))};
    }
    if (plan.logs.isEmpty()) {
        SayLeftOut(stderr, plan);
        throw Refused{QStringLiteral("В файле «%1» нет брёвен, которые можно взять в партию.")
                          .arg(line.importFile)};
    }
    return plan;
}

// The lot of the logs, recounted by the tables and written.
Lot WriteLot(const QString &path, Material material, const ImportPlan &plan,
             const MaterialLists &lists)
{
    Lot lot;
    lot.material = material;
    try {
        AddLogsToLot(lot, plan.logs);
        const LotRecount recount = RecountLot(lot, lists.folder(), lists.species().items);
        if (!recount.taken())
            throw Refused{QStringLiteral("Партия не сложилась: ") + recount.refusal + u'.'};
        SaveLotFile(path, lot);
    } catch (const Error &error) {
        throw Refused{QStringLiteral("Партия не записана: ") + error.text()};
    }
    return lot;
}

} // namespace

int RunImportCommand(const CommandLine &line)
{
    try {
        // A wrong option is told before the tables are read, a wrong answer before the file is.
        const Material material = MaterialCalled(line.material);
        if (QFileInfo(line.output).suffix().compare(u"tsv", Qt::CaseInsensitive) != 0)
            throw Refused{
                QStringLiteral("Партия записывается в файл .tsv: «%1».").arg(line.output)};
        PrintedBoxes boxes;
        MaterialLists lists(TableFolder::chosen(line.tableDirectory), boxes);
        LoadLists(lists, material, boxes);
        const ImportChoices choices = ChoicesOf(line, lists.species().items);
        const MeasuredLogs read = ReadLogsOf(line);
        const ImportPlan plan = PlanOf(line, read, choices, lists, boxes);
        const Lot lot = WriteLot(line.output, material, plan, lists);
        print(stdout, QStringLiteral("Импорт: %1, строк %2 → %3")
                          .arg(LogsCounted(plan.pieces))
                          .arg(lot.rows.size())
                          .arg(QFileInfo(line.output).absoluteFilePath()));
        SayLeftOut(stdout, plan);
        return 0;
    } catch (const Refused &refused) {
        if (!refused.text.isEmpty())
            print(stderr, refused.text);
        return 2;
    }
}
