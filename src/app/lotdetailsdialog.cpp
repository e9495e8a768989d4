#include "lotdetailsdialog.h"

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
    for (int f = 0; f < DetailFieldCount; ++f) {
        const QString name = DetailFieldNamesOf(DetailField(f)).name;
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
    for (int f = 0; f < DetailFieldCount; ++f)
        if (textFields[f])
            textFields[f]->setText(details.values[f]);
    const QDate measured = details.measuredOn();
    dateField->setDate(measured.isValid() ? measured : QDate::currentDate());
    if (textFields[0])
        textFields[0]->setFocus();
}

LotDetails LotDetailsDialog::details() const
{
    LotDetails details;
    for (int f = 0; f < DetailFieldCount; ++f)
        if (textFields[f])
            details.values[f] = textFields[f]->text().trimmed();
    details.value(DetailField::MeasuredOn) = dateField->date().toString(Qt::ISODate);
    return details;
}
