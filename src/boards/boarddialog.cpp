#include "boarddialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/windowplace.h"

BoardDialog::BoardDialog(QWidget *parent, const char *name, const QString &title, int width,
                         int height)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(width, height);
    setFont(DialogFont(11));
}

void BoardDialog::wire(QPushButton *ok, std::initializer_list<QLineEdit *> fields,
                       const std::function<void()> &recalculate)
{
    QWidget *previous = ok;
    for (QLineEdit *field : fields) {
        setTabOrder(previous, field);
        previous = field;
        connect(field, &QLineEdit::textChanged, this, [recalculate] { recalculate(); });
    }
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, [this, recalculate] {
        setResult(QDialog::Accepted);
        recalculate();
        accept();
    });
}

void BoardDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BoardDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnScreen(this);
}
