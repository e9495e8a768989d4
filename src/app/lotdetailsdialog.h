#pragma once
// "Сведения о партии": the details of the lot that head its report, each in a field named by its
// label; the date of measurement is today's until one is given.

#include <array>

#include <QDialog>

#include "lots/lotdetails.h"

class QDateEdit;
class QLineEdit;

class LotDetailsDialog : public QDialog {
  public:
    explicit LotDetailsDialog(QWidget *parent = nullptr);

    /// Fills the fields; a lot without a date of measurement shows today's. A text longer
    /// than a field usually takes is shown whole.
    void setDetails(const LotDetails &details);
    /// The details as the fields have them: a field the user did not edit keeps its text as it
    /// came, so that OK without a change changes nothing; an edited one loses its outer blanks.
    /// The date shown for a lot without one is taken once anything else was edited.
    LotDetails details() const;

    /// The text fields, by DetailField (the date's place is empty).
    std::array<QLineEdit *, DetailFieldCount> textFields{};
    QDateEdit *dateField;

  private:
    LotDetails given_;
    bool dateEdited_ = false;
};
