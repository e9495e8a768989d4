/*
 * Builds a fixed-size dialog whose labels and button stand at hand-set pixel positions, with no
 * layout to move them. The constructor leaves the basis label empty; showBasis fills it and may be
 * called again when the text changes. Each show centres the window, and the button closes it
 * through accept.
 */
#include "aboutdialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "common/version.h"
#include "pictures.h"
#include "widgets/windowplace.h"

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(384, 243);
    // Set before the children are made: those without a font of their own inherit it, and the
    // version line is measured with it.
    setFont(DialogFont(11));

    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(8, 16, 369, 193);
    // A lowered outer and a raised inner bevel.
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(1);

    emblem = new QLabel(panel);
    emblem->setObjectName(QStringLiteral("ProgramIcon"));
    emblem->setGeometry(8, 8, 200, 78);
    emblem->setAlignment(Qt::AlignCenter);
    emblem->setPixmap(ProgramEmblem());
    emblem->setAccessibleName(QStringLiteral("Эмблема программы"));

    nameFrame = new QFrame(panel);
    nameFrame->setObjectName(QStringLiteral("Bevel1"));
    nameFrame->setGeometry(216, 8, 145, 78);
    nameFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // Made after the frame and under the same parent, so it is drawn above it; its x from 224 to
    // 353 lies within the frame's 216 to 361.
    productName = new QLabel(QStringLiteral("Дербаль"), panel);
    productName->setObjectName(QStringLiteral("Label3"));
    productName->setGeometry(224, 24, 129, 41);
    productName->setAlignment(Qt::AlignCenter);
    productName->setWordWrap(true);
    QFont bold = DialogFont(16);
    bold.setBold(true);
    productName->setFont(bold);

    basisLabel = new QLabel(panel);
    basisLabel->setObjectName(QStringLiteral("BasisLabel"));
    basisLabel->setGeometry(8, 90, 353, 44);
    basisLabel->setWordWrap(true);
    basisLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    basisLabel->setFont(DialogFont(8));

    versionLine = new QLabel(QStringLiteral("Version " DERBAL_VERSION ", 2009."), panel);
    versionLine->setObjectName(QStringLiteral("Comments"));
    versionLine->move(136, 136);
    // No layout sizes this label, so it is fitted to its text here; at the default size a longer
    // text would be cut.
    versionLine->adjustSize();

    okButton = new QPushButton(QStringLiteral("Уже прочитали"), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setGeometry(143, 212, 106, 25);
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::showBasis(const QString &text, const QString &details)
{
    basisLabel->setText(text);
    basisLabel->setAccessibleName(text);
    basisLabel->setToolTip(details);
}

// Runs at every show, so a dialog the user moved aside opens centred again.
void AboutDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnScreen(this);
}
