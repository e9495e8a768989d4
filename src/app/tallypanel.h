#pragma once
// The tally panel: the species and the length of the logs being measured, and the input of their
// diameters (a species or a length may be typed into it as well, the line under it says how). Enter
// on a diameter asks for the logs to be counted; the panel then shows what was added, or why not
// (with a beep), keeping the text. It only shows and forwards: the window counts the logs into the
// work table. Ctrl+Z and Ctrl+Shift+Z (Ctrl+Y) in it are the window's undo and redo, after which
// the diameter is empty.

#include <functional>

#include <QStringList>
#include <QWidget>

class ChoiceBox;
class MessageLabel;
class QLabel;
class QLineEdit;

class TallyPanel : public QWidget {
  public:
    explicit TallyPanel(QWidget *parent = nullptr);

    ChoiceBox *speciesBox;      ///< "Порода"
    ChoiceBox *lengthBox;       ///< "Длина"
    QLineEdit *diameterEdit;    ///< "Диаметр, см"
    MessageLabel *messageLabel; ///< what the last entry did
    QLabel *hintLabel;          ///< the forms of an entry, under the input

    /// Enter on the diameter: the species and length positions and the text typed.
    std::function<void(int species, int length, const QString &text)> onEntered;
    /// Another species was chosen: the lengths must follow.
    std::function<void(int species)> onSpeciesChosen;
    /// Escape in the panel.
    std::function<void()> onClose;

    /// Fills the lists and chooses the items at the positions, without telling anyone.
    void setSpecies(const QStringList &species, int current);
    void setLengths(const QStringList &lengths, int current);
    /// Shows what the entry did; a refusal keeps the text for mending (the window sounds it).
    void showOutcome(bool taken, const QString &message);
    /// Shown with no message left from before, the input ready for the first log.
    void openForEntry();
    /// Forgets a diameter typed and not entered (the lot it was meant for changed).
    void clearInput();
    /// The length chosen, as the list writes it.
    QString chosenLength() const;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Undo and redo in the diameter are the lot's, not the field's: the field's own undo would
    // bring the last diameter back, and Enter would count that log twice.
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    bool filling_ = false;
    QStringList species_; // what the species box holds
};
