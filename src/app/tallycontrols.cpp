/*
 * Wires the tally's widgets to the work table. An entry from the panel goes to the table's tally,
 * and its outcome returns to the panel as list choices and a message, with a sound where one is
 * due; removals from the journal take a similar path through removeLogs. When RunAction returns
 * false for an entry or a removal, the handler stops before showing an outcome. The table is held
 * by reference and the widgets by plain pointers, so they must stay alive as long as these
 * handlers can run.
 */
#include "tallycontrols.h"

#include <QAction>
#include <QTimer>

#include "common/itemcolumns.h"
#include "common/textgrid.h"
#include "distributiondialog.h"
#include "journaldialog.h"
#include "programsettings.h"
#include "tallypanel.h"
#include "tallysounds.h"
#include "widgets/userboxes.h"
#include "worktable/worktable.h"

TallyControls::TallyControls(WorkTable &table, const Widgets &widgets, QWidget *window)
    : QObject(window), table_(table), widgets_(widgets)
{
    TallyPanel *panel = widgets_.panel;
    panel->onEntered = [this](int species, int length, const QString &text) {
        enterTally(species, length, text);
    };
    panel->onSpeciesChosen = [this](int species) { speciesChosen(species); };
    // Closing goes through the menu action: unchecking it emits toggled, which calls
    // showTally(false), so the check mark and the panel stay in step.
    panel->onClose = [this] { widgets_.panelAction->setChecked(false); };
    connect(widgets_.panelAction, &QAction::toggled, this, &TallyControls::showTally);
    // An open distribution follows the lot, once the command that changed it has ended.
    connect(&table_, &WorkTable::changed, this, [this] {
        if (widgets_.distribution->isVisible())
            QTimer::singleShot(0, this, [this] {
                // Asked again, because the dialog may have been closed between the change and this
                // later turn of the event loop.
                if (widgets_.distribution->isVisible())
                    widgets_.distribution->setClasses(lotTallySheet());
            });
    });
    widgets_.journal->onRemove = [this](const QList<qsizetype> &positions) {
        removeLogs(positions);
    };
    widgets_.journal->refusalSound = [this] { widgets_.sounds->play(TallySounds::Refused); };
    widgets_.journal->onGoToRow = [this](qsizetype position) { goToRowOfLog(position); };
    // The tally's sounds, on unless the user turned them off.
    widgets_.soundsAction->setChecked(widgets_.sounds->enabled());
    // Connected after the initial setChecked, so that showing the stored state does not write the
    // setting again.
    connect(widgets_.soundsAction, &QAction::toggled, this, [this](bool on) {
        widgets_.sounds->setEnabled(on);
        ProgramSettings().setValue(TallySoundsKey, on);
    });
}

void TallyControls::showTally(bool shown)
{
    TallyPanel *panel = widgets_.panel;
    if (!shown || !table_.contents().hasTable()) {
        panel->hide();
        // With no table the action is still checked here. Unchecking it re-enters
        // showTally(false), which finds it unchecked and goes no deeper.
        if (widgets_.panelAction->isChecked())
            widgets_.panelAction->setChecked(false);
        if (focusGrid)
            focusGrid();
        return;
    }
    // A cursor row below 1 is raised to 1, the first data row, so the headings are not read as a
    // species or a length.
    const int row = std::max(table_.cursor().row(), 1);
    const int species = table_.lists().speciesIndexOf(table_.contents().cell(SpeciesCol, row));
    panel->setSpecies(table_.lists().species().items, species);
    // A length missing from the list gives indexOf -1, which becomes position 0. If fetching the
    // lengths fails, the panel still opens, with the length list it had.
    RunAction([&] {
        const QStringList lengths = table_.tallyLengths(species);
        panel->setLengths(
            lengths,
            std::max(0, static_cast<int>(lengths.indexOf(table_.contents().cell(LengthCol, row)))));
    });
    panel->openForEntry();
}

void TallyControls::speciesChosen(int species)
{
    RunAction([&] {
        // Read before setLengths empties the box. With 6.0 chosen and new lengths 4.0 and 6.0,
        // position 1 is selected; a list without 6.0 selects position 0.
        const QString length = widgets_.panel->chosenLength();
        const QStringList lengths = table_.tallyLengths(species);
        widgets_.panel->setLengths(lengths, std::max(0, static_cast<int>(lengths.indexOf(length))));
    });
}

void TallyControls::enterTally(int species, int length, const QString &text)
{
    WorkTable::TallyOutcome outcome;
    if (!RunAction([&] { outcome = table_.tally(species, length, text); }))
        return;
    TallyPanel *panel = widgets_.panel;
    // A species or length typed into the input: the panel's lists follow.
    if (outcome.taken && outcome.species >= 0) {
        // setSpecies does not report its change, so speciesChosen will not run and the lengths
        // must be filled here, at the position the entry named.
        panel->setSpecies(table_.lists().species().items, outcome.species);
        RunAction([&] { panel->setLengths(table_.tallyLengths(outcome.species), outcome.length); });
    }
    panel->showOutcome(outcome.taken, outcome.message);
    // Heard without looking: a log counted, one taken away, a refusal (a choice is silent).
    TallySounds *sounds = widgets_.sounds;
    // One sound for an entry, whatever its size: 5 pieces play LogCounted once, -1 plays
    // LogRemoved.
    if (!outcome.taken)
        sounds->play(TallySounds::Refused);
    else if (outcome.pieces != 0)
        sounds->play(outcome.pieces > 0 ? TallySounds::LogCounted : TallySounds::LogRemoved);
}

void TallyControls::showJournal()
{
    widgets_.journal->openAtNewest();
}

TallySheet TallyControls::lotTallySheet() const
{
    // Computed afresh from the rows, the logs and the species list at each call; nothing is cached
    // here.
    return TallySheetOf(ItemRowsGrid(table_.contents().rows()), table_.contents().logs(),
                        table_.lists().species().items);
}

void TallyControls::showDistribution()
{
    DistributionDialog *distribution = widgets_.distribution;
    // Filled before it is shown, because the handler of the table's changes skips a hidden dialog
    // and its classes may be out of date.
    distribution->setClasses(lotTallySheet());
    distribution->show();
    distribution->raise();
    distribution->activateWindow();
}

void TallyControls::removeLogs(const QList<qsizetype> &positions)
{
    // A single record goes without a question; from two on the user must confirm, and declining
    // leaves the table untouched.
    if (positions.size() > 1 &&
        !Messages().confirm(QStringLiteral("Убрать из партии выбранные записи пересчёта: %1?")
                                .arg(positions.size())))
        return;
    WorkTable::TallyOutcome outcome;
    if (!RunAction([&] { outcome = table_.removeLogs(positions); }))
        return;
    widgets_.journal->showOutcome(outcome.taken, outcome.message);
    if (outcome.taken)
        widgets_.sounds->play(TallySounds::LogRemoved);
}

void TallyControls::goToRowOfLog(qsizetype position)
{
    // Data rows start at 1, so 0 is free to mean that the log has no row.
    const int row = table_.rowOfLog(position);
    if (row == 0) {
        widgets_.journal->showOutcome(false, QStringLiteral("Строки этой записи в партии нет"));
        return;
    }
    // A negative cursor column becomes 0, the first column.
    if (showRow)
        showRow(std::max(table_.cursor().col(), 0), row);
}
