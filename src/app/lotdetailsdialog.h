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

    /// Fills the fields; a lot without a date of measurement shows today's.
    void setDetails(const LotDetails &details);
    LotDetails details() const;

    /// The text fields, by DetailField (the date's place is empty).
    std::array<QLineEdit *, DetailFieldCount> textFields{};
    QDateEdit *dateField;
};
