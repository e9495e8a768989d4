/*
 * Shows what a file of measured logs would add to the lot and lets the user settle what the file
 * leaves open: the length allowance, the species of each group and, for a list of logs, which
 * column holds what. Changes flow one way: a column choice rereads the logs, new logs rebuild the
 * group table, and every change ends in replan, which recomputes the plan, the summary and the Add
 * button. Each stage reads the widgets afresh, so boxes must be filled before their signals are
 * connected. Answers are stored only when the user accepts.
 */
#include "importdialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "imports/columnprofiles.h"
#include "imports/speciesnames.h"
#include "programsettings.h"
#include "widgets/spokennotice.h"

namespace {

const QString AllowanceKey = QStringLiteral("import/allowanceCm");
const QString SpeciesKey = QStringLiteral("import/species/"); // + the folded group name
const QString LeaveOut = QStringLiteral("не брать");

} // namespace

// The columns are given only when the user may choose them; without them the dialog has no preview
// and no column boxes, and columns_ must be tested before either is used.
ImportDialog::ImportDialog(const QString &fileName, MeasuredLogs read, ImportTables tables,
                           QWidget *parent, std::optional<LogListColumns> columns)
    : QDialog(parent), read_(std::move(read)), columns_(std::move(columns)),
      tables_(std::move(tables)), fileName_(fileName)
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Импорт замеров: %1").arg(fileName));
    resize(640, columns_ ? 640 : 480);
    QSettings settings = ProgramSettings();

    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName(QStringLiteral("ImportFile"));
    fileLabel_->setWordWrap(true);

    allowanceBox = new QSpinBox(this);
    allowanceBox->setObjectName(QStringLiteral("ImportAllowance"));
    // The range is set before the value because a spin box clamps: under its default maximum of 99
    // a stored 150 would become 99. A stored 250 becomes 200 here.
    allowanceBox->setRange(0, 200);
    allowanceBox->setSuffix(QStringLiteral(" см"));
    allowanceBox->setValue(settings.value(AllowanceKey, 0).toInt());
    allowanceBox->setAccessibleName(QStringLiteral("Припуск по длине, см"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Припуск по длине:"), allowanceBox);

    groupGrid = new QTableWidget(0, 2, this);
    groupGrid->setObjectName(QStringLiteral("ImportGroups"));
    groupGrid->setAccessibleName(QStringLiteral("Породы файла"));
    groupGrid->setHorizontalHeaderLabels({QStringLiteral("В файле"), QStringLiteral("Порода")});
    groupGrid->horizontalHeader()->setStretchLastSection(true);
    groupGrid->verticalHeader()->hide();
    groupGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groupGrid->setColumnWidth(0, 200);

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
    // Only accepting stores the answers; a cancelled dialog leaves the settings as they were.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        rememberAnswers();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the stored value is set and the group table exists, since replan reads that
    // table.
    connect(allowanceBox, &QSpinBox::valueChanged, this, &ImportDialog::replan);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel_);
    if (columns_)
        layout->addWidget(makeColumnChoice(), 1);
    layout->addLayout(form);
    layout->addWidget(groupGrid, 1);
    layout->addWidget(summaryLabel);
    layout->addWidget(leftOutText, 1);
    layout->addWidget(buttons);
    if (columns_) {
        // The columns come first: the preview, its four boxes, then the rest as laid out. The
        // first box still to be chosen has the focus.
        QList<QWidget *> order{previewGrid,    columnBoxes[0], columnBoxes[1], columnBoxes[2],
                               columnBoxes[3], allowanceBox,   groupGrid,      leftOutText};
        for (QAbstractButton *button : buttons->buttons())
            order.append(button);
        for (qsizetype i = 0; i + 1 < order.size(); ++i)
            setTabOrder(order[i], order[i + 1]);
        // Walks back from diameter to species, so the earliest box without a choice wins: with
        // length and diameter open, diameter is taken first and then replaced by length. The
        // pieces box is not looked at, since it may stay without a column. With all three chosen
        // the species box has the focus.
        QComboBox *first = columnBoxes[0];
        for (int i = 2; i >= 0; --i)
            if (columnBoxes[i]->currentIndex() < 0)
                first = columnBoxes[i];
        first->setFocus();
    }
    // Set before showGroups, whose replan shows this text in place of the summary.
    if (columns_ && !columns_->layout.complete())
        columnsFault_ = QStringLiteral("Выберите столбцы породы, длины и диаметра.");
    showGroups();
}

// Needs columns_ to be set. Fills previewGrid and columnBoxes, which the constructor then uses for
// the tab order and the focus.
QWidget *ImportDialog::makeColumnChoice()
{
    const LogListLayout &list = columns_->layout;
    auto *box = new QGroupBox(QStringLiteral("Столбцы"), this);
    previewGrid = new QTableWidget(static_cast<int>(list.firstLines.size()),
                                   static_cast<int>(list.headings.size()), box);
    previewGrid->setObjectName(QStringLiteral("ImportPreview"));
    previewGrid->setAccessibleName(QStringLiteral("Первые строки файла"));
    previewGrid->setHorizontalHeaderLabels(list.headings);
    previewGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only to be looked at: Tab leaves it for the boxes, the arrows go through its cells.
    previewGrid->setTabKeyNavigation(false);
    // Five lines seen at once, enough to tell the columns apart.
    previewGrid->setMinimumHeight(previewGrid->horizontalHeader()->sizeHint().height() +
                                  5 * previewGrid->verticalHeader()->defaultSectionSize() +
                                  2 * previewGrid->frameWidth());
    for (int row = 0; row < list.firstLines.size(); ++row) {
        const QStringList &fields = list.firstLines.at(row);
        // Lines may differ in length from the heading: surplus fields are dropped, and missing
        // ones leave their cells empty.
        for (int column = 0; column < fields.size() && column < list.headings.size(); ++column)
            previewGrid->setItem(row, column, new QTableWidgetItem(fields.at(column)));
    }

    // Each column offered by its number and heading; the pieces may be in none.
    QStringList offered;
    for (int column = 0; column < list.headings.size(); ++column)
        offered.append(QStringLiteral("%1: %2").arg(column + 1).arg(list.headings.at(column)));
    struct Choice {
        const char *name, *label, *spoken;
        int chosen;
    };
    // The order must follow the column constants, because the index i here also picks the box and
    // the layout's column in chosenLayout.
    const Choice choices[ListColumnCount] = {
        {"ImportSpeciesColumn", "По&рода:", "Столбец породы", list.column(SpeciesColumn)},
        {"ImportLengthColumn", "Д&лина, м:", "Столбец длины, м", list.column(LengthColumn)},
        {"ImportDiameterColumn", "&Диаметр, см:", "Столбец диаметра, см",
         list.column(DiameterColumn)},
        {"ImportPiecesColumn", "&Кол-во:", "Столбец количества", list.column(PiecesColumn)},
    };
    auto *form = new QFormLayout;
    for (int i = 0; i < ListColumnCount; ++i) {
        QComboBox *columnBox = columnBoxes[i] = new QComboBox(box);
        columnBox->setObjectName(QString::fromLatin1(choices[i].name));
        columnBox->setAccessibleName(QString::fromUtf8(choices[i].spoken));
        // The pieces box has an extra first item for "no column", so its indexes lie one above the
        // column numbers.
        const bool optional = i == PiecesColumn;
        if (optional)
            columnBox->addItem(QStringLiteral("нет (по одному бревну)"));
        columnBox->addItems(offered);
        columnBox->setPlaceholderText(QStringLiteral("— выберите —"));
        // Column 2 becomes index 2 in a required box but 3 in the pieces box. A missing column is
        // -1: a required box then shows its placeholder, while the pieces box gets 0, its "none"
        // item. Set before the connection below, so filling one box does not start a reading while
        // later boxes do not exist.
        columnBox->setCurrentIndex(choices[i].chosen + (optional ? 1 : 0));
        form->addRow(QString::fromUtf8(choices[i].label), columnBox);
        connect(columnBox, &QComboBox::currentIndexChanged, this, [this, columnBox] {
            // Left for replan, which speaks the choice together with the new summary.
            choiceToSay_ = columnBox->currentText();
            readColumns();
        });
    }
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(previewGrid, 1);
    boxLayout->addLayout(form);
    return box;
}

// Undoes the shift made when the boxes were filled: index 3 in the pieces box is column 2, and
// index 0 is -1, no column. The rest of the layout is copied unchanged.
LogListLayout ImportDialog::chosenLayout() const
{
    LogListLayout list = columns_->layout;
    for (int i = 0; i < ListColumnCount; ++i)
        list.columns[i] = columnBoxes[i]->currentIndex() - (i == PiecesColumn ? 1 : 0);
    return list;
}

// Rereads the file by the chosen columns. Whatever the outcome, it ends in showGroups, so the
// groups and the summary match the logs now held.
void ImportDialog::readColumns()
{
    const LogListLayout list = chosenLayout();
    const QList<int> chosen(list.columns.begin(), list.columns.end());
    bool twice = false;
    // Looks for each chosen column further on in the list: with 2, 0, 2, -1 the first 2 is found
    // again at position 2. Unchosen columns, -1, are skipped, so several of them are not a
    // duplicate.
    for (int i = 0; i < chosen.size(); ++i)
        twice = twice || (chosen[i] >= 0 && chosen.indexOf(chosen[i], i + 1) >= 0);
    // Emptied first, so that after any fault below there is nothing to add and the button stays
    // disabled; the kind of the file stays for the label.
    read_.logs.clear();
    if (!list.complete()) {
        columnsFault_ = QStringLiteral("Выберите столбцы породы, длины и диаметра.");
    } else if (twice) {
        columnsFault_ = QStringLiteral("Один столбец выбран дважды.");
    } else {
        MeasuredLogs again = columns_->read(list);
        // Cancelling is tested before failure, so it gets its own message. A successful reading
        // clears the fault.
        columnsFault_ = again.cancelled ? QStringLiteral("Чтение файла отменено.")
                        : !again.ok() ? QStringLiteral("Файл не прочитан: %1.").arg(again.error)
                                      : QString();
        if (again.ok())
            read_ = std::move(again);
    }
    showGroups();
}

void ImportDialog::showGroups()
{
    // One log entry can stand for several pieces, so the pieces are summed rather than the entries
    // counted.
    qsizetype pieces = 0;
    for (const MeasuredLog &log : std::as_const(read_.logs))
        pieces += log.pieces;
    fileLabel_->setText(
        QStringLiteral("%1 «%2»: %3").arg(read_.kind, fileName_, LogsCounted(pieces)));
    fileLabel_->setAccessibleName(fileLabel_->text());
    // The groups as the file names them, each with the species it goes to: matched by name,
    // else as answered before, else to be chosen.
    QSettings settings = ProgramSettings();
    const QStringList groups = GroupsOf(read_.logs);
    // Going through zero rows discards the items and species boxes of the previous groups.
    groupGrid->setRowCount(0);
    groupGrid->setRowCount(static_cast<int>(groups.size()));
    for (int row = 0; row < groups.size(); ++row) {
        const QString &group = groups.at(row);
        groupGrid->setItem(row, 0, new QTableWidgetItem(group));
        auto *box = new QComboBox(groupGrid);
        box->setObjectName(QStringLiteral("ImportSpecies%1").arg(row + 1));
        box->setAccessibleName(QStringLiteral("Порода для «%1»").arg(group));
        box->addItems(tables_.species);
        box->addItem(LeaveOut);
        // A match by name wins over a remembered answer. "Leave out" stands after the species, so
        // its index equals their count: with 5 species they are 0 to 4 and leaving out is 5. A
        // remembered species no longer in the list gives -1, and the user must choose again.
        int chosen = SpeciesNamed(tables_.species, group);
        const QString remembered = settings.value(SpeciesKey + FoldedSpeciesName(group)).toString();
        if (chosen < 0 && !remembered.isEmpty())
            chosen = remembered == LeaveOut ? static_cast<int>(tables_.species.size())
                                            : static_cast<int>(tables_.species.indexOf(remembered));
        box->setPlaceholderText(QStringLiteral("— выберите —"));
        // Chosen before the connection: replan visits every row, and the later rows have no box
        // yet.
        box->setCurrentIndex(chosen);
        groupGrid->setCellWidget(row, 1, box);
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
            choiceToSay_ = box->currentText();
            replan();
        });
    }
    replan();
}

// Gives null for a row without a box; callers rely on showGroups having put one in every row.
QComboBox *ImportDialog::speciesBoxOf(int row) const
{
    return qobject_cast<QComboBox *>(groupGrid->cellWidget(row, 1));
}

// Rebuilds the choices from the widgets each time instead of adjusting them, so it can follow any
// change. It is the only place that sets the plan, the summary and the button's state.
void ImportDialog::replan()
{
    choices_.allowanceCm = allowanceBox->value();
    choices_.speciesOfGroup.clear();
    QStringList unanswered;
    for (int row = 0; row < groupGrid->rowCount(); ++row) {
        const QString group = groupGrid->item(row, 0)->text();
        // Three cases: -1 is unanswered and goes into no choice, an index below the species count
        // is that species, and the item after them is passed on as -1, leave out.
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
    // A fault in the columns replaces the count, which would only say that nothing is taken.
    if (!columnsFault_.isEmpty())
        summary = columnsFault_;
    else if (!plan_.reasons.isEmpty())
        summary += QStringLiteral(" Не взято: %1.").arg(plan_.leftOutSummary());
    if (!unanswered.isEmpty())
        summary += QStringLiteral(" Выберите породу для: %1.").arg(unanswered.join(u", "));
    // Read with the window as it opens; a choice, or a change of the summary, is spoken.
    if (isVisible() && (summary != summaryLabel->text() || !choiceToSay_.isEmpty()))
        summaryNotice_->say(choiceToSay_.isEmpty() ? summary
                                                   : choiceToSay_ + QStringLiteral(". ") + summary);
    // Cleared even when nothing was spoken; otherwise a later change of the allowance would repeat
    // an old choice. The label is set only after the comparison above, which needs its previous
    // text.
    choiceToSay_.clear();
    summaryLabel->setText(summary);
    summaryLabel->setAccessibleName(summary);
    QStringList lines;
    for (const LeftOutLog &left : std::as_const(plan_.leftOut))
        lines.append(
            QStringLiteral("строка %1: %2 — %3").arg(left.line).arg(left.log, left.reason));
    leftOutText->setPlainText(lines.join(u'\n'));
    // Leaving a group out counts as an answer, but if that leaves no logs there is nothing to add.
    addButton->setEnabled(unanswered.isEmpty() && !plan_.logs.isEmpty());
}

// Reached through the Add button, which is enabled only once every group has an answer, so each
// box has a text to store.
void ImportDialog::rememberAnswers()
{
    QSettings settings = ProgramSettings();
    settings.setValue(AllowanceKey, allowanceBox->value());
    // A list's columns, by its heading line, for the next list of its kind.
    if (columns_)
        ColumnProfiles(settings).remember(chosenLayout());
    for (int row = 0; row < groupGrid->rowCount(); ++row) {
        const QString group = groupGrid->item(row, 0)->text();
        // Groups matched by name are not stored, since showGroups would match them again first.
        // For the others the species' text is kept, not its index, so the answer still holds if
        // the list is reordered.
        if (SpeciesNamed(tables_.species, group) < 0)
            settings.setValue(SpeciesKey + FoldedSpeciesName(group),
                              speciesBoxOf(row)->currentText());
    }
}
