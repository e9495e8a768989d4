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
    setFont(DialogFont(11));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 16, 369, 193);
    // A lowered outer and a raised inner bevel.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(1);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 200, 78);
    ProgramIcon->setAlignment(Qt::AlignCenter);
    ProgramIcon->setPixmap(ProgramEmblem());
    ProgramIcon->setAccessibleName(QStringLiteral("Эмблема программы"));

    Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(216, 8, 145, 78);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Label3 = new QLabel(QStringLiteral("Дербаль"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(224, 24, 129, 41);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setWordWrap(true);
    QFont bold = DialogFont(16);
    bold.setBold(true);
    Label3->setFont(bold);

    Comments = new QLabel(QStringLiteral("Version " DERBAL_VERSION ", 2009."), Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->move(136, 136);
    Comments->adjustSize();

    OKButton = new QPushButton(QStringLiteral("Уже прочитали"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(143, 212, 106, 25);
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

void AboutDialog::OKButtonClick()
{
    accept();
}

void AboutDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnScreen(this);
}
