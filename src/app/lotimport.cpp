/*
 * Brings measured logs from a file into the lot on the work table. importFile() makes sure there
 * is a lot with a material, looks at the kind of file, reads it, shows an ImportDialog and adds
 * the planned logs once that is accepted. A list whose columns are not yet known is not read
 * beforehand: the dialog gets a function that reads it by the chosen columns. Questions and
 * actions of the window go through replaceable functions, and an empty one is treated as a cancel
 * or skipped, except that without choose the dialog itself is run.
 */
#include "lotimport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QProgressDialog>

#include "common/errors.h"
#include "importdialog.h"
#include "imports/columnprofiles.h"
#include "imports/importplan.h"
#include "programsettings.h"
#include "widgets/userboxes.h"
#include "worktable/worktable.h"

namespace {

// The materials by name, roundwood (a harvester's and a caliper's usual) chosen.
std::optional<Material> AskMaterialOfTheLot(QWidget *window)
{
    QStringList names;
    for (Material material : AllMaterials)
        names.append(MaterialName(material));
    bool chosen = false;
    const QString name = QInputDialog::getItem(
        window, QStringLiteral("Импорт замеров"), QStringLiteral("Материал партии:"), names,
        static_cast<int>(names.indexOf(MaterialName(Material::Roundwood))), false, &chosen);
    if (!chosen)
        return std::nullopt;
    // The names stand in the order of AllMaterials, so a name's index is its material's index. The
    // box is not editable, so the name is always one of the list.
    return AllMaterials[static_cast<size_t>(names.indexOf(name))];
}

} // namespace

LotImport::LotImport(WorkTable &table, QWidget *window)
    : QObject(window), table_(table), window_(window)
{
    askPath = [this] {
        return QFileDialog::getOpenFileName(
            window_, QStringLiteral("Импорт замеров"), QString(),
            QStringLiteral("Замеры (*.hpr *.csv *.txt *.tsv);;Файлы харвестера (*.hpr);;"
                           "Списки брёвен (*.csv *.txt *.tsv);;Все файлы (*)"));
    };
    askMaterial = [this] { return AskMaterialOfTheLot(window_); };
}

void LotImport::importChosen()
{
    const QString path = askPath ? askPath() : QString();
    if (!path.isEmpty())
        importFile(path);
}

MeasuredLogs LotImport::readMeasurements(const QString &path, const ImportFileKind &kind,
                                         const std::optional<LogListLayout> &layout, QWidget *over)
{
    // A big file is read with its progress shown, and can be cancelled: the lot stays as it was.
    QProgressDialog progress(QStringLiteral("Чтение «%1»…").arg(QFileInfo(path).fileName()),
                             QStringLiteral("Отмена"), 0, 1000, over);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // At least 1, so that an empty file does not lead to a division by zero below.
    const qint64 size = std::max<qint64>(1, QFileInfo(path).size());
    return ReadMeasuredLogs(
        path, kind,
        [&](qint64 bytes) {
            // Kept below the maximum of 1000, at which a progress dialog resets and hides itself.
            // Of 4000 bytes, 1000 read show 250, and all 4000 show 999.
            progress.setValue(static_cast<int>(std::min<qint64>(999, bytes * 1000 / size)));
            // Lets a click on Cancel arrive during the read; the false returned next tells the
            // reader to stop.
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        },
        layout);
}

void LotImport::importFile(const QString &path)
{
    if (!table_.contents().hasTable()) {
        const std::optional<Material> material = askMaterial ? askMaterial() : std::nullopt;
        if (!material || !startMaterial)
            return;
        startMaterial(*material);
        // Asked again, because starting the material may have left the table without one.
        if (!table_.contents().hasTable())
            return;
    }
    const QString name = QFileInfo(path).fileName();
    const auto refuse = [&](const QString &error, int line) {
        Messages().error(ImportProblemText(path, line, error));
    };
    const auto say = [this](const QString &message) {
        if (showStatus)
            showStatus(message, 10000);
    };
    ImportFileKind kind = LookAtImportFile(path);
    if (!kind.error.isEmpty()) {
        refuse(kind.error, 0);
        return;
    }
    // A list whose columns were chosen once, by its heading line, opens with them.
    if (kind.format == ImportFormat::LogList && !kind.layout.complete()) {
        // Remembered columns are looked up only where the heading leaves the layout incomplete; a
        // complete heading is taken as it is.
        QSettings settings = ProgramSettings();
        kind.layout = ColumnProfiles(settings).applied(kind.layout);
    }
    // A list whose columns the heading does not name is read once they are chosen.
    MeasuredLogs read;
    read.kind = QStringLiteral("список брёвен");
    // A list with unknown columns skips this, and the dialog opens with no logs in it. A list
    // marked binary is passed to the reader even though its layout may be incomplete.
    if (kind.format == ImportFormat::ProductionFile || kind.layout.complete() || kind.layout.binary)
        read = readMeasurements(path, kind, std::nullopt, window_);
    if (read.cancelled) {
        say(QStringLiteral("Импорт отменён"));
        return;
    }
    if (!read.ok()) {
        refuse(read.error, read.errorLine);
        return;
    }
    std::optional<LogListColumns> columns;
    // The function keeps its own copies of the path and the kind, and the layout it is given
    // replaces the first one. It shows its progress over the active modal window, which is the
    // import dialog while that is running.
    if (kind.format == ImportFormat::LogList)
        columns = LogListColumns{kind.layout, [this, path, kind](const LogListLayout &layout) {
                                     return readMeasurements(path, kind, layout,
                                                             QApplication::activeModalWidget());
                                 }};
    ImportDialog dialog(name, std::move(read), ImportTablesOf(table_.lists()), window_,
                        std::move(columns));
    bool added = false;
    RunAction([&] {
        if (choose ? choose(dialog) : dialog.exec() == QDialog::Accepted) {
            table_.importLogs(dialog.plan().logs,
                              QStringLiteral("Импорт: %1").arg(LogsCounted(dialog.plan().pieces)));
            added = true;
        }
    });
    if (added)
        say(QStringLiteral("Импорт: %1 из «%2»").arg(LogsCounted(dialog.plan().pieces)).arg(name));
}
