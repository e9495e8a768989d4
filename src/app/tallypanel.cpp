/*
 * Lays out the tally's input row with a hint below it and turns the user's actions into callbacks.
 * Enter in the diameter field sends the positions of both boxes with the text as typed; the owner
 * answers through setSpecies, setLengths and showOutcome. While filling_ is up, a change of the
 * species box comes from code and is not reported, which keeps the owner's updates from calling it
 * back. Callbacks that are not set are skipped.
 */
#include "tallypanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "choicebox.h"
#include "widgets/messagelabel.h"

namespace {

// A label that names its field for a screen reader and gives it an Alt key.
QLabel *labelFor(QWidget *field, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(field);
    // A copy, because remove() changes the string in place: the label keeps "Ди&аметр, см" for its
    // Alt key, while the field is announced as "Диаметр, см".
    QString name = caption;
    field->setAccessibleName(name.remove(QLatin1Char('&')));
    return label;
}

} // namespace

TallyPanel::TallyPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TallyPanel"));
    setAccessibleName(QStringLiteral("Пересчёт"));
    speciesBox = new ChoiceBox(this);
    speciesBox->setObjectName(QStringLiteral("TallySpecies"));
    lengthBox = new ChoiceBox(this);
    lengthBox->setObjectName(QStringLiteral("TallyLength"));
    diameterEdit = new QLineEdit(this);
    diameterEdit->setObjectName(QStringLiteral("TallyDiameter"));
    diameterEdit->setMaxLength(20);
    diameterEdit->setFixedWidth(80);
    diameterEdit->setPlaceholderText(QStringLiteral("24, 24*5, -24"));
    // Lets eventFilter see the field's shortcut events before the field can claim them.
    diameterEdit->installEventFilter(this);
    messageLabel = new MessageLabel(this);
    messageLabel->setObjectName(QStringLiteral("TallyMessage"));
    messageLabel->setAccessibleDescription(QStringLiteral("Итог ввода"));
    messageLabel->setMinimumWidth(220);
    messageLabel->setSpoken(true); // heard while the typing goes on

    // The forms of an entry, so that the species and the length change without leaving it.
    hintLabel = new QLabel(QStringLiteral("24.3 — бревно, 24*5 — пять, -24 — убрать; "
                                          "е24 — порода на «е»; 6/24 или /6 — длина 6.0"),
                           this);
    hintLabel->setObjectName(QStringLiteral("TallyHint"));
    hintLabel->setEnabled(false); // a quiet line
    // The hint takes no focus, so its text is attached to the input, where a screen reader can
    // find it.
    diameterEdit->setAccessibleDescription(hintLabel->text());

    auto *row = new QHBoxLayout;
    row->addWidget(labelFor(speciesBox, QStringLiteral("&Порода"), this));
    row->addWidget(speciesBox);
    row->addWidget(labelFor(lengthBox, QStringLiteral("&Длина"), this));
    row->addWidget(lengthBox);
    row->addWidget(labelFor(diameterEdit, QStringLiteral("Ди&аметр, см"), this));
    row->addWidget(diameterEdit);
    row->addWidget(messageLabel, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    layout->addLayout(row);
    layout->addWidget(hintLabel);

    // A box with nothing chosen sends -1 as its position; the text is passed on unchecked.
    connect(diameterEdit, &QLineEdit::returnPressed, this, [this] {
        if (onEntered)
            onEntered(speciesBox->currentIndex(), lengthBox->currentIndex(), diameterEdit->text());
    });
    connect(speciesBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && onSpeciesChosen)
            onSpeciesChosen(index);
    });
}

void TallyPanel::setSpecies(const QStringList &species, int current)
{
    filling_ = true;
    // An unchanged list is not rebuilt; only the choice moves.
    if (species != species_) {
        speciesBox->clear();
        speciesBox->addItems(species);
        species_ = species;
    }
    // A position of -1, as for a species not found in the list, leaves the box with no choice.
    speciesBox->setCurrentIndex(current);
    filling_ = false;
}

void TallyPanel::setLengths(const QStringList &lengths, int current)
{
    filling_ = true;
    // The list is rebuilt at each call and the old choice is lost, so a caller that wants to keep
    // it must read chosenLength() first.
    lengthBox->clear();
    lengthBox->addItems(lengths);
    lengthBox->setCurrentIndex(current);
    filling_ = false;
}

void TallyPanel::showOutcome(bool taken, const QString &message)
{
    messageLabel->setMessage(message);
    // The empty style sheet removes the maroon left by an earlier refusal.
    messageLabel->setStyleSheet(taken ? QString() : QStringLiteral("color: maroon;"));
    // After a refusal the whole text is selected, so typing replaces it at once, while moving the
    // cursor allows a correction.
    if (taken)
        diameterEdit->clear();
    else
        diameterEdit->selectAll();
}

void TallyPanel::keyPressEvent(QKeyEvent *event)
{
    // A line edit passes up keys it has no use for, so Escape pressed in the diameter input
    // arrives here too.
    if (event->key() == Qt::Key_Escape && onClose) {
        onClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TallyPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Qt offers a key to the focused widget as ShortcutOverride before trying shortcuts; a widget
    // that accepts it gets the key as ordinary typing.
    if (watched == diameterEdit && event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Y is named separately because the platform's standard redo keys may not include it.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) {
            // Not taken by the field: the key goes to the window's shortcut.
            event->ignore();
            // True ends the handling here; passed on, the event would be accepted by the line edit
            // for its own undo.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TallyPanel::openForEntry()
{
    messageLabel->setMessage({});
    show();
    // Comes after show(), since a hidden widget cannot hold the keyboard focus.
    diameterEdit->setFocus();
}

void TallyPanel::clearInput()
{
    diameterEdit->clear();
}

QString TallyPanel::chosenLength() const
{
    // Empty when no length is chosen.
    return lengthBox->currentText();
}
