/*
 * Lays out a dialog for two face widths, thickness, length and a count at fixed pixel positions,
 * and computes the batch volume by averaging the widths. The click handler works on the values
 * held in the members and writes its outcome, a volume or the zero text, to the one result field.
 */
#include "unedgedboarddialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "boardinputs.h"
#include "boardparts.h"
#include "common/floatops.h"
#include "widgets/userboxes.h"

using namespace BoardParts;

UnedgedBoardDialog::UnedgedBoardDialog(QWidget *parent)
    : BoardDialog(parent, "Doski", QStringLiteral("Doski"), 395, 273)
{
    // The captions are created first, since the fields below read their texts for accessible
    // names.
    Label1 = caption(this, "Label1", QStringLiteral("Ширина доски в верхней пласти, см:"), 24, 12,
                     227, 13);
    Label2 = caption(this, "Label2", QStringLiteral("Ширина доски в нижней пласти, см:"), 28, 42,
                     223, 13);
    Label3 = caption(this, "Label3", QStringLiteral("Толщина, см:"), 163, 75, 88, 13);
    Label4 = caption(this, "Label4", QStringLiteral("Длина, см:"), 179, 109, 73, 13);
    E5 = resultField(this, 264, 184);
    Label5 =
        resultCaption(this, QStringLiteral("Объём необрезной доски, м.куб.:"), 8, 186, 254, 16);
    BitBtn1 = okButton(this, 160, 224);
    Label6 = caption(this, "Label6", QStringLiteral("Количество, шт:"), 149, 141, 103, 13);
    E1 = inputField(this, "E1", Label1->text(), 264, 8, 89, 21);
    E2 = inputField(this, "E2", Label2->text(), 264, 40, 89, 21);
    E3 = inputField(this, "E3", Label3->text(), 266, 72, 87, 21);
    E4 = inputField(this, "E4", Label4->text(), 266, 104, 87, 21);
    EC = inputField(this, "EC", Label6->text(), 266, 136, 87, 21);
    // Each caption is paired with the field on its own row; a wrong pair would misdirect the buddy
    // link and skip the overlap correction.
    attachCaption(Label1, E1);
    attachCaption(Label2, E2);
    attachCaption(Label3, E3);
    attachCaption(Label4, E4);
    attachCaption(Label6, EC);

    wire(BitBtn1, {E1, E2, E3, E4, EC}, [this] { BitBtn1Click(); });
}

bool UnedgedBoardDialog::InputsValid()
{
    using namespace BoardInputs;
    return readDimension(E1, upperWidth_) && readDimension(E2, lowerWidth_) &&
           readDimension(E3, thickness_) && readDimension(E4, length_) && readCount(EC, count_);
}

void UnedgedBoardDialog::BitBtn1Click()
{
    RunAction([this] {
        if (!InputsValid()) {
            // Leaves before the arithmetic, so a volume from earlier inputs does not stay on show.
            BoardInputs::showNoVolume(E5);
            return;
        }
        // The sum is halved before anything else is multiplied in. Widths 24 and 16 give 40, then
        // 20; thickness 5 makes 100, length 400 makes 40000, and 25 pieces make 1000000 cubic
        // centimetres, exactly one cubic metre.
        long double v = CheckedAdd(upperWidth_, lowerWidth_);
        v = CheckedDiv(v, 2);
        v = CheckedMul(v, thickness_);
        v = CheckedMul(v, length_);
        v = CheckedMul(v, count_);
        v = CheckedDiv(v, 1000000);
        BoardInputs::showVolume(E5, v);
    });
}
