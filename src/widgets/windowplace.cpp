/*
 * Builds the dialog font and centres a window within its screen.
 */
#include "windowplace.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

QFont DialogFont(int pixelSize, bool bold, bool italic)
{
    // Metrics close to the classic dialog font, so that headings and captions fit their boxes.
    QFont font = QApplication::font();
    // Tried in order: a later family serves only where the earlier ones are missing.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void CenterOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    // move() places the frame's corner, so the frame is what gets centred, not the contents.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
