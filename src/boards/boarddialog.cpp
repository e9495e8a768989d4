/*
 * Turns a form description into a working dialog. The two form functions supply geometry, texts
 * and a volume function; the constructor creates the controls from them and connects each input
 * field to recalculate. That reads the fields through readInputs, which marks the first bad one,
 * and then either shows zero or passes the dimensions to the volume function. The order of the
 * form's dimension list therefore ties together the fields, their captions and the numbers the
 * function receives.
 */
#include "boarddialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "boardinputs.h"
#include "boardparts.h"
#include "boardvolumes.h"
#include "widgets/userboxes.h"
#include "widgets/windowplace.h"

using namespace BoardParts;

BoardForm UnedgedBoardForm()
{
    // Boxes are in pixels relative to the dialog. A caption box and its field box share a row, and
    // the constructor moves the caption further left if its text would reach the field.
    BoardForm form;
    form.name = "Doski";
    form.title = QStringLiteral("Doski");
    form.size = QSize(395, 273);
    form.dimensions = {
        {"E1", "Label1", QStringLiteral("Ширина доски в верхней пласти, см:"),
         QRect(24, 12, 227, 13), QRect(264, 8, 89, 21)},
        {"E2", "Label2", QStringLiteral("Ширина доски в нижней пласти, см:"),
         QRect(28, 42, 223, 13), QRect(264, 40, 89, 21)},
        {"E3", "Label3", QStringLiteral("Толщина, см:"), QRect(163, 75, 88, 13),
         QRect(266, 72, 87, 21)},
        {"E4", "Label4", QStringLiteral("Длина, см:"), QRect(179, 109, 73, 13),
         QRect(266, 104, 87, 21)},
    };
    form.count = {"EC", "Label6", QStringLiteral("Количество, шт:"), QRect(149, 141, 103, 13),
                  QRect(266, 136, 87, 21)};
    form.resultCaption = QStringLiteral("Объём необрезной доски, м.куб.:");
    form.resultCaptionBox = QRect(8, 186, 254, 16);
    form.result = QPoint(264, 184);
    form.ok = QPoint(160, 224);
    // The indices follow the dimension list above: upper width, lower width, thickness, length.
    // Reordering or removing an entry there without changing this call gives a wrong volume or
    // reads past the list. The lambda must capture nothing, since it is stored as a plain function
    // pointer.
    form.volume = [](const QList<double> &d, int32_t count) {
        return UnedgedBoardVolume(d[0], d[1], d[2], d[3], count);
    };
    return form;
}

BoardForm EdgedBoardForm()
{
    BoardForm form;
    form.name = "Doski1";
    form.title = QStringLiteral("Doski1");
    form.size = QSize(395, 194);
    // Three dimensions only; the object names go from E1 to E3 because there is no second width
    // here, so a name's number is not its index.
    form.dimensions = {
        {"E1", "Label1", QStringLiteral("Ширина, см:"), QRect(16, 20, 80, 13),
         QRect(104, 16, 89, 21)},
        {"E3", "Label3", QStringLiteral("Толщина, см:"), QRect(3, 59, 88, 13),
         QRect(106, 56, 87, 21)},
        {"E4", "Label4", QStringLiteral("Длина, см:"), QRect(235, 21, 73, 13),
         QRect(306, 16, 87, 21)},
    };
    form.count = {"EC", "Label6", QStringLiteral("Количество, шт:"), QRect(205, 61, 103, 13),
                  QRect(306, 56, 87, 21)};
    form.resultCaption = QStringLiteral("Объём материала, м.куб.:");
    form.resultCaptionBox = QRect(48, 114, 198, 16);
    form.result = QPoint(264, 112);
    form.ok = QPoint(160, 152);
    // Here d[1] is the thickness from E3 and d[2] the length from E4.
    form.volume = [](const QList<double> &d, int32_t count) {
        return EdgedBoardVolume(d[0], d[1], d[2], count);
    };
    return form;
}

namespace {

QLabel *captionOf(QDialog *dialog, const BoardInput &input)
{
    const QRect &box = input.captionBox;
    return caption(dialog, input.captionName, input.caption, box.left(), box.top(), box.width(),
                   box.height());
}

QLineEdit *fieldOf(QDialog *dialog, const BoardInput &input)
{
    const QRect &box = input.box;
    return inputField(dialog, input.name, input.caption, box.left(), box.top(), box.width(),
                      box.height());
}

} // namespace

// The form is read only during construction: texts are copied into the widgets and just the
// function pointer is kept, so a temporary form may be passed.
BoardDialog::BoardDialog(const BoardForm &form, QWidget *parent)
    : QDialog(parent), volume_(form.volume)
{
    setObjectName(QString::fromLatin1(form.name));
    setWindowTitle(form.title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(form.size);
    setFont(DialogFont(11));

    for (const BoardInput &input : form.dimensions)
        dimensionCaptions.append(captionOf(this, input));
    resultField = BoardParts::resultField(this, form.result.x(), form.result.y());
    const QRect &box = form.resultCaptionBox;
    resultCaption = BoardParts::resultCaption(this, form.resultCaption, box.left(), box.top(),
                                              box.width(), box.height());
    okButton = BoardParts::okButton(this, form.ok.x(), form.ok.y());
    countCaption = captionOf(this, form.count);
    inputMessage = new QLabel(this);
    inputMessage->setObjectName(QStringLiteral("InputMessage"));
    // The line fits between the result and the button: with the result at y 184 it covers 207 to
    // 221, and OK starts at 224. For the edged form it covers 135 to 149, with OK at 152. Moving
    // either control in a form must leave this gap.
    inputMessage->setGeometry(8, form.result.y() + 23, form.size.width() - 16, 15);
    inputMessage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inputMessage->setStyleSheet(QStringLiteral("color: #b00000;"));
    for (const BoardInput &input : form.dimensions)
        dimensionFields.append(fieldOf(this, input));
    countField = fieldOf(this, form.count);
    // Captions and fields are paired by index. This runs after both sets exist because
    // attachCaption compares their final geometry.
    for (qsizetype i = 0; i < dimensionFields.size(); ++i)
        attachCaption(dimensionCaptions[i], dimensionFields[i]);
    attachCaption(countCaption, countField);

    // OK first in the tab order, then the fields; every change of a field recalculates.
    QWidget *previous = okButton;
    // The count goes last, which gives the tab order OK, dimensions, count. The signals are
    // connected only after the fields got their initial text, so construction itself computes
    // nothing and the result keeps its initial zero until the first edit or OK.
    for (QLineEdit *field : dimensionFields + QList<QLineEdit *>{countField}) {
        setTabOrder(previous, field);
        previous = field;
        connect(field, &QLineEdit::textChanged, this, &BoardDialog::recalculate);
    }
    okButton->setFocus();
    connect(okButton, &QPushButton::clicked, this, [this] {
        setResult(QDialog::Accepted);
        recalculate();
        accept();
    });
}

// An empty reason removes the border and the description but leaves the message line alone, so
// clearing that line is up to readInputs. A reason is written after the caption's text, for
// example "Длина, см: нужно число".
void BoardDialog::markField(QLineEdit *field, QLabel *caption, const QString &why)
{
    field->setStyleSheet(why.isEmpty() ? QString() : QStringLiteral("border: 1px solid #b00000;"));
    field->setAccessibleDescription(why);
    if (!why.isEmpty())
        inputMessage->setText(caption->text() + u' ' + why);
}

bool BoardDialog::readInputs(QList<double> &dimensions, int32_t &count)
{
    // The fields are read in order; the first that is not acceptable ends the reading and is
    // the one marked.
    for (QLineEdit *field : dimensionFields + QList<QLineEdit *>{countField})
        markField(field, countCaption, QString());
    inputMessage->clear();
    // The list needs its full size before the loop, because each value is written by reference
    // into its own slot.
    dimensions.resize(dimensionFields.size());
    for (qsizetype i = 0; i < dimensionFields.size(); ++i) {
        // On failure the remaining slots hold no reading, so the caller must use the values only
        // when true is returned.
        const QString why = BoardInputs::readDimension(dimensionFields[i], dimensions[i]);
        if (!why.isEmpty()) {
            markField(dimensionFields[i], dimensionCaptions[i], why);
            return false;
        }
    }
    // The count is checked only after every dimension has passed; an empty reason here clears its
    // mark once more and means that all inputs are good.
    const QString why = BoardInputs::readCount(countField, count);
    markField(countField, countCaption, why);
    return why.isEmpty();
}

void BoardDialog::recalculate()
{
    RunAction([this] {
        QList<double> dimensions;
        int32_t count = 0;
        // Showing zero replaces the volume of the earlier inputs, which would otherwise stand
        // beside a field that no longer matches it.
        if (!readInputs(dimensions, count)) {
            BoardInputs::showNoVolume(resultField);
            return;
        }
        BoardInputs::showVolume(resultField, volume_(dimensions, count));
    });
}

// The base class may place the dialog itself when it is shown, so centring has to come after its
// handler to have the last word.
void BoardDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnScreen(this);
}
