#pragma once
// "Импорт замеров": the logs a file gave, before they join the lot — how many, each species
// group with the species it goes to (asked where none stands for it, remembered by the group's
// name), the allowance on the length, and what will be left out and why. A list of logs shows
// its first lines and which column holds what, to be chosen where the heading does not say.

#include <array>
#include <functional>
#include <optional>

#include <QDialog>

#include "imports/importplan.h"
#include "imports/loglist.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class SpokenNotice;

/// A list's columns as the window offers them: the layout its beginning suggests, and how the
/// file is read by another.
struct LogListColumns {
    LogListLayout layout;
    std::function<MeasuredLogs(const LogListLayout &)> read;
};

class ImportDialog : public QDialog {
  public:
    ImportDialog(const QString &fileName, MeasuredLogs read, ImportTables tables, QWidget *parent,
                 std::optional<LogListColumns> columns = {});

    /// The plan as the dialog stands.
    const ImportPlan &plan() const { return plan_; }

    QTableWidget *previewGrid = nullptr; ///< a list's first lines
    /// A list's columns, by what they hold (ListColumn); the pieces may be in none.
    std::array<QComboBox *, ListColumnCount> columnBoxes{};
    QSpinBox *allowanceBox;
    QTableWidget *groupGrid; ///< a group a row: its name, the species chosen
    QLabel *summaryLabel;
    QPlainTextEdit *leftOutText;
    QPushButton *addButton;
    /// The species box of a group, by its row.
    QComboBox *speciesBoxOf(int row) const;

  private:
    QWidget *makeColumnChoice();
    // The list's layout with the columns chosen in the boxes.
    LogListLayout chosenLayout() const;
    void readColumns();
    void showGroups();
    void replan();
    void rememberAnswers();

    MeasuredLogs read_;
    std::optional<LogListColumns> columns_;
    QString columnsFault_; // why the list is not read, while its columns are not chosen
    // What the user has just chosen in a box, said before the summary: a screen reader does not
    // say a closed box's new value by itself.
    QString choiceToSay_;
    QLabel *fileLabel_;
    ImportTables tables_;
    ImportChoices choices_;
    ImportPlan plan_;
    QString fileName_;
    SpokenNotice *summaryNotice_; // a changed summary is spoken at once
};
