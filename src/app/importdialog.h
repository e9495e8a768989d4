#pragma once
// "Импорт замеров": the logs a file gave, before they join the lot — how many, each species
// group with the species it goes to (asked where none stands for it, remembered by the group's
// name), the allowance on the length, and what will be left out and why.

#include <QDialog>

#include "imports/importplan.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class SpokenNotice;

class ImportDialog : public QDialog {
  public:
    ImportDialog(const QString &fileName, const MeasuredLogs &read, ImportTables tables,
                 QWidget *parent);

    /// The plan as the dialog stands.
    const ImportPlan &plan() const { return plan_; }

    QSpinBox *allowanceBox;
    QTableWidget *groupGrid; ///< a group a row: its name, the species chosen
    QLabel *summaryLabel;
    QPlainTextEdit *leftOutText;
    QPushButton *addButton;
    /// The species box of a group, by its row.
    QComboBox *speciesBoxOf(int row) const;

  private:
    void replan();
    void rememberAnswers();

    const MeasuredLogs &read_;
    ImportTables tables_;
    ImportChoices choices_;
    ImportPlan plan_;
    QString fileName_;
    SpokenNotice *summaryNotice_; // a changed summary is spoken at once
};
