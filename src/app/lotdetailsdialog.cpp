/*
 * Builds a form with one field for each DetailField and carries a lot's details into it and back.
 * setDetails() keeps the details it was given and marks every field as unedited; details() starts
 * from that kept copy and replaces only what was edited since. The marks are each line edit's own
 * modified flag and dateEdited_ for the date. setDetails() therefore has to come before the user
 * edits.
 */
#include "lotdetailsdialog.h"

#include <algorithm>

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The names the fields are known by to tests and screen readers' scripts.
const char *const FieldObjectNames[DetailFieldCount] = {
    "OrganizationEdit", "ForestryEdit",    "DistrictEdit",   "QuarterEdit", "CompartmentEdit",
    "CuttingAreaEdit",  "CuttingKindEdit", "ForestUserEdit", "PlaceEdit",   "MeasuredOnEdit"};

// Long enough for any organisation's name, short enough for one line of the report.
constexpr int MaxFieldLength = 200;

} // namespace

LotDetailsDialog::LotDetailsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LotDetailsDialog"));
    setWindowTitle(QStringLiteral("Сведения о партии"));
    auto *form = new QFormLayout;
    // The field's number picks its name, its place in textFields and its object name, so
    // FieldObjectNames must keep the order of DetailField. The date's place in textFields stays
    // null, which is why the loops below test for it.
    for (int f = 0; f < DetailFieldCount; ++f) {
        const QString name = DetailFieldName(DetailField(f));
        QWidget *field = nullptr;
        if (DetailField(f) == DetailField::MeasuredOn) {
            dateField = new QDateEdit(this);
            dateField->setCalendarPopup(true);
            dateField->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            field = dateField;
        } else {
            textFields[f] = new QLineEdit(this);
            textFields[f]->setMaxLength(MaxFieldLength);
            textFields[f]->setMinimumWidth(320);
            field = textFields[f];
        }
        field->setObjectName(QString::fromLatin1(FieldObjectNames[f]));
        field->setAccessibleName(name);
        auto *label = new QLabel(name + u':', this);
        label->setBuddy(field);
        form->addRow(label, field);
    }
    connect(dateField, &QDateEdit::dateChanged, this, [this] { dateEdited_ = true; });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("LotDetailsButtons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
}

void LotDetailsDialog::setDetails(const LotDetails &details)
{
    given_ = details;
    for (int f = 0; f < DetailFieldCount; ++f)
        if (textFields[f]) {
            // A longer text from a lot file is kept whole, never cut to the field.
            textFields[f]->setMaxLength(
                std::max(MaxFieldLength, static_cast<int>(details.values[f].size())));
            textFields[f]->setText(details.values[f]);
            textFields[f]->setModified(false);
        }
    const QDate measured = details.measuredOn();
    dateField->setDate(measured.isValid() ? measured : QDate::currentDate());
    // Reset after setDate(), whose dateChanged signal has just set the flag if the date differs
    // from the one shown before.
    dateEdited_ = false;
    if (textFields[0])
        textFields[0]->setFocus();
}

LotDetails LotDetailsDialog::details() const
{
    LotDetails details = given_;
    bool edited = dateEdited_;
    for (int f = 0; f < DetailFieldCount; ++f)
        if (textFields[f] && textFields[f]->isModified()) {
            details.values[f] = textFields[f]->text().trimmed();
            edited = true;
        }
    // The date is written when any field was edited, so a lot without a date gets the one shown.
    // If nothing was edited, today's date on screen is not taken and the given details return
    // unchanged.
    if (edited)
        details.value(DetailField::MeasuredOn) = dateField->date().toString(Qt::ISODate);
    return details;
}
