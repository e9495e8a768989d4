#pragma once
// The tally as the window offers it: the panel above the grid (species, length, the typed
// entries), the journal of the logs, the pieces by diameter class and the tally's sounds, each
// wired to the work table. The window makes the widgets and its menu; this part answers them and
// says the outcome where the forester looks and listens.

#include <functional>

#include <QList>
#include <QObject>

#include "common/tallysheet.h"

class DistributionDialog;
class JournalDialog;
class QAction;
class QWidget;
class TallyPanel;
class TallySounds;
class WorkTable;

class TallyControls : public QObject {
  public:
    /// The widgets: the panel and its menu item (checked while it shows), the journal, the
    /// distribution, and the sounds with their menu item.
    struct Widgets {
        TallyPanel *panel;
        QAction *panelAction;
        JournalDialog *journal;
        DistributionDialog *distribution;
        TallySounds *sounds;
        QAction *soundsAction;
    };
    TallyControls(WorkTable &table, const Widgets &widgets, QWidget *window);

    /// Makes the row (from 1) the current row of the grid in the column, brings the window to
    /// the front and the focus to the grid; false when the row could not be selected.
    std::function<bool(int col, int row)> showRow;
    /// Gives the focus back to the grid when it shows (the panel closed).
    std::function<void()> focusGrid;

    /// Shows the panel, set from the newest choice of the current row, with the focus in its
    /// input; or hides it.
    void showTally(bool shown);
    /// Counts the logs of a tally entry into the table.
    void enterTally(int species, int length, const QString &text);
    /// Shows the journal of the tally, newest log first, and brings it to the front.
    void showJournal();
    /// Shows the lot's pieces by diameter class, with their chart; it follows the lot while open.
    void showDistribution();
    /// Takes the logs at the positions out of the lot (the journal's Delete).
    void removeLogs(const QList<qsizetype> &positions);
    /// Makes the row the log was counted into the current row of the grid (the journal's Enter).
    void goToRowOfLog(qsizetype position);

  private:
    void speciesChosen(int species);
    // The lot's pieces by diameter class, as the tally sheet shows them.
    TallySheet lotTallySheet() const;

    WorkTable &table_;
    Widgets widgets_;
};
