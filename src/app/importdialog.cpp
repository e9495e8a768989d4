#include "importdialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "imports/speciesnames.h"
#include "widgets/spokennotice.h"

namespace {

const QString AllowanceKey = QStringLiteral("import/allowanceCm");
const QString SpeciesKey = QStringLiteral("import/species/"); // + the folded group name
const QString LeaveOut = QStringLiteral("не брать");

} // namespace

ImportDialog::ImportDialog(const QString &fileName, const MeasuredLogs &read, ImportTables tables,
                           QWidget *parent)
    : QDialog(parent), read_(read), tables_(std::move(tables)), fileName_(fileName)
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Импорт замеров: %1").arg(fileName));
    resize(620, 480);
    QSettings settings;

    auto *fileLabel = new QLabel(
        QStringLiteral("%1 «%2»: %3").arg(read.kind, fileName, LogsCounted(read.logs.size())),
        this);
    fileLabel->setObjectName(QStringLiteral("ImportFile"));
    fileLabel->setWordWrap(true);

    allowanceBox = new QSpinBox(this);
    allowanceBox->setObjectName(QStringLiteral("ImportAllowance"));
    allowanceBox->setRange(0, 200);
    allowanceBox->setSuffix(QStringLiteral(" см"));
    allowanceBox->setValue(settings.value(AllowanceKey, 0).toInt());
    allowanceBox->setAccessibleName(QStringLiteral("Припуск по длине, см"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Припуск по длине:"), allowanceBox);

    // The groups as the file names them, each with the species it goes to: matched by name,
    // else as answered before, else to be chosen.
    const QStringList groups = GroupsOf(read_.logs);
    groupGrid = new QTableWidget(static_cast<int>(groups.size()), 2, this);
    groupGrid->setObjectName(QStringLiteral("ImportGroups"));
    groupGrid->setAccessibleName(QStringLiteral("Породы файла"));
    groupGrid->setHorizontalHeaderLabels({QStringLiteral("В файле"), QStringLiteral("Порода")});
    groupGrid->horizontalHeader()->setStretchLastSection(true);
    groupGrid->verticalHeader()->hide();
    groupGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groupGrid->setColumnWidth(0, 200);
    for (int row = 0; row < groups.size(); ++row) {
        const QString &group = groups.at(row);
        groupGrid->setItem(row, 0, new QTableWidgetItem(group));
        auto *box = new QComboBox(groupGrid);
        box->setObjectName(QStringLiteral("ImportSpecies%1").arg(row + 1));
        box->setAccessibleName(QStringLiteral("Порода для «%1»").arg(group));
        box->addItems(tables_.species);
        box->addItem(LeaveOut);
        int chosen = SpeciesNamed(tables_.species, group);
        const QString remembered = settings.value(SpeciesKey + FoldedSpeciesName(group)).toString();
        if (chosen < 0 && !remembered.isEmpty())
            chosen = remembered == LeaveOut ? static_cast<int>(tables_.species.size())
                                            : static_cast<int>(tables_.species.indexOf(remembered));
        box->setPlaceholderText(QStringLiteral("— выберите —"));
        box->setCurrentIndex(chosen);
        groupGrid->setCellWidget(row, 1, box);
        connect(box, &QComboBox::currentIndexChanged, this, &ImportDialog::replan);
    }

    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("ImportSummary"));
    summaryLabel->setWordWrap(true);
    summaryNotice_ = new SpokenNotice(this);
    leftOutText = new QPlainTextEdit(this);
    leftOutText->setObjectName(QStringLiteral("ImportLeftOut"));
    leftOutText->setAccessibleName(QStringLiteral("Не взятые брёвна"));
    leftOutText->setReadOnly(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    addButton =
        buttons->addButton(QStringLiteral("&Добавить в партию"), QDialogButtonBox::AcceptRole);
    addButton->setObjectName(QStringLiteral("ImportAdd"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        rememberAnswers();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(allowanceBox, &QSpinBox::valueChanged, this, &ImportDialog::replan);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel);
    layout->addLayout(form);
    layout->addWidget(groupGrid, 1);
    layout->addWidget(summaryLabel);
    layout->addWidget(leftOutText, 1);
    layout->addWidget(buttons);
    replan();
}

QComboBox *ImportDialog::speciesBoxOf(int row) const
{
    return qobject_cast<QComboBox *>(groupGrid->cellWidget(row, 1));
}

void ImportDialog::replan()
{
    choices_.allowanceCm = allowanceBox->value();
    choices_.speciesOfGroup.clear();
    QStringList unanswered;
    for (int row = 0; row < groupGrid->rowCount(); ++row) {
        const QString group = groupGrid->item(row, 0)->text();
        const int chosen = speciesBoxOf(row)->currentIndex();
        if (chosen < 0)
            unanswered.append(group);
        else
            choices_.speciesOfGroup.insert(FoldedSpeciesName(group),
                                           chosen < tables_.species.size() ? chosen : -1);
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    plan_ = PlanImport(read_.logs, tables_, choices_, {now, LocalOffsetAt(now)});
    QString summary = QStringLiteral("Будет взято: %1.").arg(LogsCounted(plan_.pieces));
    if (!plan_.reasons.isEmpty())
        summary += QStringLiteral(" Не взято: %1.").arg(plan_.leftOutSummary());
    if (!unanswered.isEmpty())
        summary += QStringLiteral(" Выберите породу для: %1.").arg(unanswered.join(u", "));
    // Read with the window as it opens; a change of a species or the allowance is spoken.
    if (isVisible() && summary != summaryLabel->text())
        summaryNotice_->say(summary);
    summaryLabel->setText(summary);
    summaryLabel->setAccessibleName(summary);
    QStringList lines;
    for (const LeftOutLog &left : std::as_const(plan_.leftOut))
        lines.append(
            QStringLiteral("строка %1: %2 — %3").arg(left.line).arg(left.log, left.reason));
    leftOutText->setPlainText(lines.join(u'\n'));
    addButton->setEnabled(unanswered.isEmpty() && !plan_.logs.isEmpty());
}

void ImportDialog::rememberAnswers()
{
    QSettings settings;
    settings.setValue(AllowanceKey, allowanceBox->value());
    for (int row = 0; row < groupGrid->rowCount(); ++row) {
        const QString group = groupGrid->item(row, 0)->text();
        if (SpeciesNamed(tables_.species, group) < 0)
            settings.setValue(SpeciesKey + FoldedSpeciesName(group),
                              speciesBoxOf(row)->currentText());
    }
}
