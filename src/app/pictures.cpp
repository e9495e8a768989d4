/*
 * Draws the tool button icons and the emblem with QPainter, and looks up the program's icon in the
 * desktop theme. The two row icons share one path: rowIcon asks rowPicture for an enabled and a
 * greyed picture, and each is a small table from drawRows with a sign painted over it. The export
 * icon and the emblem are painted straight onto their own pixmaps.
 */
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int IconSize = 20;

// A small table: three rows of cells, the lowest one marked.
void drawRows(QPainter &p, const QColor &lines, const QColor &marked, int markedRow)
{
    p.setPen(QPen(lines, 1));
    for (int r = 0; r < 3; ++r) {
        // The rows start at y 3, 8 and 13. A one-pixel outline reaches one pixel past the
        // rectangle's height, so the lower line of a row falls on the upper line of the next and
        // the grid lines stay single.
        const QRect row(2, 3 + r * 5, 15, 5);
        // The fill starts one pixel in from the left and the top, which keeps it inside the
        // outline.
        p.fillRect(row.adjusted(1, 1, 0, 0), r == markedRow ? marked : QColor(Qt::white));
        p.drawRect(row);
        p.drawLine(8, row.top(), 8, row.bottom());
    }
}

QPixmap blank()
{
    QPixmap pm(IconSize, IconSize);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is painted.
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap rowPicture(bool insert, bool enabled)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    // The table's straight lines stay sharp without smoothing; it is turned on below for the sign,
    // which has diagonals and half-pixel coordinates.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor grey(160, 160, 160);
    drawRows(p, enabled ? QColor(60, 60, 60) : grey,
             enabled ? (insert ? QColor(200, 240, 200) : QColor(250, 210, 210))
                     : QColor(235, 235, 235),
             2);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor mark = enabled ? (insert ? QColor(0, 140, 0) : QColor(200, 0, 0)) : grey;
    p.setPen(QPen(mark, 2.5, Qt::SolidLine, Qt::RoundCap));
    if (insert) {
        p.drawLine(QPointF(14.5, 10.5), QPointF(14.5, 18.5));
        p.drawLine(QPointF(10.5, 14.5), QPointF(18.5, 14.5));
    } else {
        p.drawLine(QPointF(11, 11), QPointF(18, 18));
        p.drawLine(QPointF(18, 11), QPointF(11, 18));
    }
    return pm;
}

QIcon rowIcon(bool insert)
{
    QIcon icon;
    icon.addPixmap(rowPicture(insert, true), QIcon::Normal);
    // With a picture of its own for the disabled state, Qt does not derive one from the coloured
    // picture.
    icon.addPixmap(rowPicture(insert, false), QIcon::Disabled);
    return icon;
}

} // namespace

QIcon DeleteRowIcon()
{
    return rowIcon(false);
}

QIcon InsertRowIcon()
{
    return rowIcon(true);
}

QIcon ExportIcon()
{
    QPixmap pm = blank();
    QPainter p(&pm);
    // A green sheet with a grid, and an arrow leaving it.
    p.fillRect(QRect(1, 1, 14, 17), QColor(255, 255, 255));
    p.setPen(QColor(0, 110, 50));
    p.drawRect(QRect(1, 1, 14, 17));
    p.fillRect(QRect(2, 2, 13, 4), QColor(30, 130, 70));
    for (int y = 9; y < 18; y += 4)
        p.drawLine(2, y, 14, y);
    // The column line starts at y 6, just under the green heading that fills y 2 to 5.
    p.drawLine(7, 6, 7, 17);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(20, 60, 160), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(10, 14), QPointF(18, 14));
    p.drawLine(QPointF(15, 11), QPointF(18, 14));
    p.drawLine(QPointF(15, 17), QPointF(18, 14));
    QIcon icon;
    icon.addPixmap(pm);
    return icon;
}

QPixmap ProgramEmblem()
{
    // Ends of a stack of logs with their growth rings, and a measuring tape across them.
    QPixmap pm(200, 78);
    pm.fill(QColor(236, 244, 230));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Centre and radius of each log. The upper centres lie midway between the lower ones, as 61
    // between 40 and 82, so the logs look stacked.
    const struct {
        double x, y, r;
    } logs[] = {{40, 56, 20}, {82, 56, 20},  {124, 56, 20}, {166, 56, 20},
                {61, 22, 19}, {103, 22, 19}, {145, 22, 19}};
    for (const auto &log : logs) {
        const QPointF c(log.x, log.y);
        p.setPen(QPen(QColor(110, 70, 30), 2));
        p.setBrush(QColor(222, 184, 135));
        p.drawEllipse(c, log.r, log.r);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(170, 120, 70), 1));
        // Rings step inwards by 4: a radius of 20 gives 15, 11, 7 and 3, a radius of 19 gives 14,
        // 10 and 6. They share the core's shift of one pixel right and up, so the log looks grown
        // off centre.
        for (double ring = log.r - 5; ring > 2; ring -= 4)
            p.drawEllipse(c + QPointF(1, -1), ring, ring * 0.95);
        p.setBrush(QColor(150, 100, 50));
        p.drawEllipse(c + QPointF(1, -1), 1.5, 1.5);
    }
    p.setPen(QPen(QColor(30, 110, 40), 4, Qt::SolidLine, Qt::FlatCap));
    // Four pixels wide around y 74, the tape covers y 72 to 76, the span of the white marks drawn
    // over it.
    p.drawLine(QPointF(4, 74), QPointF(196, 74));
    p.setPen(QPen(QColor(255, 255, 255), 1));
    for (int x = 10; x < 196; x += 10)
        p.drawLine(x, 72, x, 76);
    return pm;
}

QIcon ProgramIcon()
{
    QIcon builtIn;
    // The size fills both places in the path, so 16 gives "16x16".
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/icons/%1x%1/ru.derbal.Derbal.png").arg(size),
                        QSize(size, size));
    return QIcon::fromTheme(QStringLiteral("ru.derbal.Derbal"), builtIn);
}
