/*
 * Lays out a dialog for three dimensions and a count at fixed pixel positions, and computes the
 * volume of the batch from the values held in its members. The click handler shows either that
 * volume or the zero text in the same result field.
 */
#include "edgedboarddialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "boardinputs.h"
#include "boardparts.h"
#include "common/floatops.h"
#include "widgets/userboxes.h"

using namespace BoardParts;

EdgedBoardDialog::EdgedBoardDialog(QWidget *parent)
    : BoardDialog(parent, "Doski1", QStringLiteral("Doski1"), 395, 194)
{
    // Captions come before the input fields because each field takes its accessible name from its
    // caption's text.
    Label1 = caption(this, "Label1", QStringLiteral("Ширина, см:"), 16, 20, 80, 13);
    Label3 = caption(this, "Label3", QStringLiteral("Толщина, см:"), 3, 59, 88, 13);
    Label4 = caption(this, "Label4", QStringLiteral("Длина, см:"), 235, 21, 73, 13);
    E5 = resultField(this, 264, 112);
    Label5 = resultCaption(this, QStringLiteral("Объём материала, м.куб.:"), 48, 114, 198, 16);
    BitBtn1 = okButton(this, 160, 152);
    Label6 = caption(this, "Label6", QStringLiteral("Количество, шт:"), 205, 61, 103, 13);
    E1 = inputField(this, "E1", Label1->text(), 104, 16, 89, 21);
    E3 = inputField(this, "E3", Label3->text(), 106, 56, 87, 21);
    E4 = inputField(this, "E4", Label4->text(), 306, 16, 87, 21);
    EC = inputField(this, "EC", Label6->text(), 306, 56, 87, 21);
    // Needs the geometry of both controls, so it follows their creation.
    attachCaption(Label1, E1);
    attachCaption(Label3, E3);
    attachCaption(Label4, E4);
    attachCaption(Label6, EC);

    wire(BitBtn1, {E1, E3, E4, EC}, [this] { BitBtn1Click(); });
}

bool EdgedBoardDialog::InputsValid()
{
    using namespace BoardInputs;
    return readDimension(E1, width_) && readDimension(E3, thickness_) &&
           readDimension(E4, length_) && readCount(EC, count_);
}

void EdgedBoardDialog::BitBtn1Click()
{
    RunAction([this] {
        if (!InputsValid()) {
            // Returning here keeps the arithmetic away from unaccepted values and replaces any
            // earlier volume.
            BoardInputs::showNoVolume(E5);
            return;
        }
        // Width 10, thickness 5, length 300 and 20 pieces give 50, 15000, then 300000 cubic
        // centimetres, shown as 0.3 cubic metres.
        long double v = CheckedMul(width_, thickness_);
        v = CheckedMul(v, length_);
        v = CheckedMul(v, count_);
        v = CheckedDiv(v, 1000000);
        BoardInputs::showVolume(E5, v);
    });
}
