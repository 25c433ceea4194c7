/*
 * Draws the tools' icons with painter calls instead of loading image files. toolIcon looks the id
 * up in the table from painters(), and picture runs the function found there once for each size,
 * on a fresh transparent pixmap scaled to the common grid. The drawing functions share small
 * helpers that set the pen and brush and leave them set, so the order of calls within a picture
 * matters. Later shapes cover earlier ones. Nothing carries over from one picture to the next,
 * because each has its own QPainter.
 */
#include "designer/ui/shell/tool_icons.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace rpt::designer::ui {
namespace {

// Every picture is drawn on a 16 x 16 grid and scaled to the size asked for.
constexpr double kGrid = 16.0;
// Each size is drawn anew from the same shapes rather than stretched from another bitmap, which
// keeps the edges sharp.
constexpr std::array<int, 4> kSizes = {16, 24, 32, 48};

// The shared palette: changing a colour here changes it in the pictures that use it. The colours
// are opaque, which lets one shape hide another beneath it.
const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(50, 110, 200);
const QColor kGreen(30, 150, 60);
const QColor kRed(200, 40, 40);
const QColor kYellow(240, 200, 80);
const QColor kGrey(160, 160, 160);

using Painter = std::function<void(QPainter&)>;

// Draws nothing itself but sets the pen and fill for the shapes that follow, until something
// changes them. The width is in grid units, so 1.0 becomes 3 pixels in the 48 pixel picture.
void outline(QPainter& p, const QBrush& fill, double width = 1.0) {
    p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

// A sheet with its top right corner folded.
void sheet(QPainter& p, const QRectF& r) {
    // For a sheet 10 wide from x = 3 and y = 1, the fold is about 3.33, so the cut runs from
    // (9.67, 1) to (13, 4.33).
    const double fold = r.width() / 3;
    outline(p, kPaper);
    p.drawPolygon(QPolygonF{r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold}, r.bottomRight(),
                            r.bottomLeft()});
    // The painter is left without a brush, so a caller that wants a filled shape after a sheet has
    // to set one.
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}});
}

// Text lines across a sheet.
void lines(QPainter& p, double left, double right, double top, int count, double step = 2.0) {
    // The first line lies at `top` itself: top 12 with count 2 and the default step gives lines at
    // y = 12 and y = 14.
    p.setPen(QPen(kGrey, 1.0));
    for (int i = 0; i < count; ++i) p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

// The green cross of the tools that add something, in the bottom right corner.
void plus(QPainter& p) {
    // Flat caps end the bars exactly at their end points. Round or square ones would add 1.1 units
    // and push the lower end from 15.5 past the grid's edge at 16.
    p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(12, 9), QPointF(12, 15.5));
    p.drawLine(QPointF(8.75, 12.25), QPointF(15.25, 12.25));
}

// A filled arrow head at `tip`, pointing along the direction (dx, dy).
void arrowHead(QPainter& p, QPointF tip, double dx, double dy, const QColor& colour, double size = 3.5) {
    // The direction need not have length 1, but it must not be (0, 0), as its length is a divisor.
    // Tip (10.5, 8), direction (1, 0) and size 4 give the base corners (6.5, 11.2) and (6.5, 4.8).
    const double length = std::hypot(dx, dy);
    const QPointF along(dx / length * size, dy / length * size), across(-dy / length * size * 0.8, dx / length * size * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{tip, tip - along + across, tip - along - across});
}

// The curved arrow of undo (to the left) and redo (mirrored).
void turnArrow(QPainter& p, bool mirrored) {
    // Moving the origin to the right edge and then flipping the x axis maps x to 16 - x, so the
    // curve's start at 4.5 lands on 11.5. The transform is not restored, so anything drawn later
    // in the same picture would be mirrored too.
    if (mirrored) {
        p.translate(kGrid, 0);
        p.scale(-1, 1);
    }
    QPainterPath path;
    path.moveTo(4.5, 6);
    path.cubicTo(9, 2.5, 15, 5, 13.5, 10.5);
    path.cubicTo(12.8, 12.5, 11, 13.5, 9, 13.5);
    p.setPen(QPen(kBlue, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The middle of the head's base falls at about (4.6, 6), almost on the curve's start, so the
    // head covers the join.
    arrowHead(p, QPointF(1.5, 8.5), -1, 0.8, kBlue, 4.0);
}

// Two overlapping squares: the blue one in front (bring forward) or behind (send backward).
void layers(QPainter& p, bool blueInFront) {
    // The squares overlap between 6 and 10 on both axes. The drawing order stays the same in both
    // cases and only the colours swap, so the lower right square is on top either way.
    const QRectF back(1.5, 1.5, 8.5, 8.5), front(6, 6, 8.5, 8.5);
    outline(p, blueInFront ? kGrey : kBlue);
    p.drawRect(back);
    outline(p, blueInFront ? kBlue : kGrey);
    p.drawRect(front);
}

// A small square and a circle, the members of a group.
void members(QPainter& p) {
    outline(p, kYellow);
    p.drawRect(QRectF(3, 3, 5, 5));
    outline(p, kBlue);
    p.drawEllipse(QRectF(8, 8, 5, 5));
}

// Marks the corners of `r` with 2 x 2 squares centred on them. They reach one unit outside `r`, so
// it has to stay at least that far from the grid's edge: a corner at 14.5 reaches 15.5.
void handles(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (const QPointF c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        p.drawRect(QRectF(c.x() - 1, c.y() - 1, 2, 2));
}

// A floppy disk, the picture of saving; `label` colours its label.
void floppy(QPainter& p, const QColor& label) {
    outline(p, kBlue);
    p.drawPolygon(QPolygonF{{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
    outline(p, kPaper);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    outline(p, label);
    p.drawRect(QRectF(3.5, 9, 9, 5.5));
}

// A table of data rows.
void table(QPainter& p, const QRectF& r) {
    outline(p, kPaper);
    p.drawRect(r);
    p.setPen(QPen(kGrey, 1.0));
    // Row lines are 3 units apart, and the loop stops half a unit short of the bottom so that none
    // falls on the frame. A table from 4.5 to 14.5 gets lines at 7.5, 10.5 and 13.5.
    for (double y = r.top() + 3; y < r.bottom() - 0.5; y += 3) p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    p.drawLine(QPointF(r.left() + r.width() / 3, r.top()), QPointF(r.left() + r.width() / 3, r.bottom()));
}

// A sheet with a coloured banner carrying the letter of the file kind it makes.
void fileKind(QPainter& p, const QColor& colour, QChar letter) {
    // The banner goes on after the sheet and starts 2 units to its left, so it covers the sheet's
    // edge and seems to stick out.
    sheet(p, QRectF(3, 1, 10, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(1, 7, 11, 7));
    QFont font;
    // Measured in grid units, because the painter is already scaled: 7 comes out as 21 pixels in
    // the 48 pixel picture.
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    // Text is drawn with the pen, and the pen was switched off for the banner, so it has to be set
    // again here.
    p.setPen(kPaper);
    p.drawText(QRectF(1, 7, 11, 7), Qt::AlignCenter, QString(letter));
}

// The page moves of the report print: a triangle pointing left or right, with a stop bar for the
// first and last page.
void pageMove(QPainter& p, bool forward, bool toEnd) {
    // The shape below points left. The forward moves reuse it through the same mirroring as
    // turnArrow, with the transform likewise left in place.
    if (forward) {
        p.translate(kGrid, 0);
        p.scale(-1, 1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // With a stop bar the triangle starts at 5.5 instead of 4, which leaves a gap of one unit
    // after the bar's right edge at 4.5.
    const double tip = toEnd ? 5.5 : 4;
    p.drawPolygon(QPolygonF{{tip, 8}, {tip + 8, 2.5}, {tip + 8, 13.5}});
    if (toEnd) p.drawRect(QRectF(2.5, 2.5, 2, 11));
}

// The table from tool id to drawing function, built on the first call and kept for the rest of the
// run. An id must match the one given to toolIcon exactly, and if it were listed twice the first
// entry would win.
const std::map<QString, Painter>& painters() {
    static const std::map<QString, Painter> byId = {
        {QStringLiteral("ID_New"), [](QPainter& p) { sheet(p, QRectF(3, 1, 10, 14)); }},
        {QStringLiteral("ID_Open"),
         [](QPainter& p) {
             // The darker back of the folder goes first, and the lighter front flap then covers
             // its lower part. Both share the bottom edge from 1 to 13.
             outline(p, kYellow.darker(115));
             p.drawPolygon(QPolygonF{{1, 3}, {6, 3}, {7.5, 4.5}, {13, 4.5}, {13, 14}, {1, 14}});
             outline(p, kYellow);
             p.drawPolygon(QPolygonF{{3.5, 7}, {15, 7}, {13, 14}, {1, 14}});
         }},
        {QStringLiteral("ID_Save"), [](QPainter& p) { floppy(p, kPaper); }},
        {QStringLiteral("ID_Print"),
         [](QPainter& p) {
             // Drawn from back to front: the grey body hides the lower end of the upper sheet, and
             // the lower sheet then lies over the body.
             outline(p, kPaper);
             p.drawRect(QRectF(4, 1.5, 8, 5));
             outline(p, kGrey);
             p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.5, 1.5);
             outline(p, kPaper);
             p.drawRect(QRectF(4, 10, 8, 5));
             lines(p, 5.5, 10.5, 12, 2);
         }},
        {QStringLiteral("ID_Undo"), [](QPainter& p) { turnArrow(p, false); }},
        {QStringLiteral("ID_Redo"), [](QPainter& p) { turnArrow(p, true); }},
        {QStringLiteral("ID_Cut"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.3, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(5.5, 10), QPointF(11, 1.5));
             p.drawLine(QPointF(10.5, 10), QPointF(5, 1.5));
             p.setPen(QPen(kRed, 1.5));
             // No fill, so the two handles stay open rings. They begin at y = 10, where the blades
             // end.
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(2, 10, 4.5, 4.5));
             p.drawEllipse(QRectF(9.5, 10, 4.5, 4.5));
         }},
        {QStringLiteral("ID_Copy"),
         [](QPainter& p) {
             sheet(p, QRectF(1.5, 1.5, 8.5, 10.5));
             // The second sheet must come last: its white fill hides the corner of the first and
             // makes them look stacked.
             sheet(p, QRectF(6, 4.5, 8.5, 10.5));
         }},
        {QStringLiteral("ID_Paste"),
         [](QPainter& p) {
             outline(p, QColor(190, 140, 80));
             p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12.5), 1, 1);
             outline(p, kGrey);
             p.drawRect(QRectF(4, 1, 5, 3));
             sheet(p, QRectF(7, 6, 7.5, 9));
         }},
        {QStringLiteral("ID_Edit6"),
         [](QPainter& p) {
             p.setPen(QPen(kRed, 2.6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
             p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
         }},
        {QStringLiteral("ID_Front"), [](QPainter& p) { layers(p, true); }},
        {QStringLiteral("ID_Back"), [](QPainter& p) { layers(p, false); }},
        {QStringLiteral("ID_Group"),
         [](QPainter& p) {
             members(p);
             p.setPen(QPen(kInk, 1.0, Qt::DotLine));
             // members() leaves a blue brush behind. Without this line the dotted frame would be
             // filled with it and hide both members.
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             handles(p, QRectF(1.5, 1.5, 13, 13));
         }},
        {QStringLiteral("ID_Ungroup"),
         [](QPainter& p) {
             members(p);
             // The same members as in the group picture, but with handles round each one instead
             // of round a common frame.
             handles(p, QRectF(3, 3, 5, 5));
             handles(p, QRectF(8, 8, 5, 5));
         }},
        {QStringLiteral("ID_DispFormCreate"),
         [](QPainter& p) {
             // A set square and a pencil.
             outline(p, kYellow);
             p.drawPolygon(QPolygonF{{1.5, 14.5}, {1.5, 3}, {13, 14.5}});
             outline(p, kBlue);
             p.drawPolygon(QPolygonF{{7, 11.5}, {13.5, 1.5}, {15, 2.5}, {8.5, 12.5}, {6.8, 13.5}});
         }},
        {QStringLiteral("ID_DispFormPrint"),
         [](QPainter& p) {
             // A printed report: a sheet with filled rows.
             sheet(p, QRectF(2.5, 1, 11, 14));
             p.setPen(QPen(kBlue, 1.2));
             for (double y : {6.0, 8.5, 11.0}) p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
         }},
        {QStringLiteral("ID_DispFormRegist"),
         [](QPainter& p) {
             sheet(p, QRectF(2.5, 1, 11, 14));
             p.setPen(QPen(kGreen, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.setBrush(Qt::NoBrush);
             p.drawPolyline(QPolygonF{{5, 8.5}, {7.5, 11.5}, {11.5, 5.5}});
         }},
        {QStringLiteral("ID_DispGrid"),
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kInk);
             // Sixteen dots in four columns and rows, centred at 2, 6, 10 and 14. Taking off 0.75
             // centres each square of 1.5 on its point.
             for (int x = 0; x < 4; ++x)
                 for (int y = 0; y < 4; ++y) p.drawRect(QRectF(2 + 4 * x - 0.75, 2 + 4 * y - 0.75, 1.5, 1.5));
         }},
        {QStringLiteral("ID_Paper"),
         [](QPainter& p) {
             // A sheet with its width marked.
             sheet(p, QRectF(3, 1, 10, 14));
             p.setPen(QPen(kBlue, 1.0));
             p.drawLine(QPointF(5, 9), QPointF(11, 9));
             arrowHead(p, QPointF(4.5, 9), -1, 0, kBlue, 2.2);
             arrowHead(p, QPointF(11.5, 9), 1, 0, kBlue, 2.2);
         }},
        {QStringLiteral("ID_PageNewBar"),
         [](QPainter& p) {
             sheet(p, QRectF(1.5, 1, 9.5, 12.5));
             plus(p);
         }},
        {QStringLiteral("ID_SectionNewBar"),
         [](QPainter& p) {
             // Sections stacked as bands.
             for (int i = 0; i < 3; ++i) {
                 // The three bands touch, with tops at 1.5, 5 and 8.5, and the middle one is
                 // yellow to stand out. The plus sign goes on last to stay visible.
                 outline(p, i == 1 ? kYellow : kPaper);
                 p.drawRect(QRectF(1, 1.5 + 3.5 * i, 11, 3.5));
             }
             plus(p);
         }},
        {QStringLiteral("ID_ChohyoMode"),
         [](QPainter& p) {
             // A text box with its caret.
             outline(p, kPaper);
             p.drawRect(QRectF(1.5, 4, 13, 8));
             lines(p, 3.5, 8, 8, 1);
             p.setPen(QPen(kBlue, 1.4));
             p.drawLine(QPointF(10, 5.5), QPointF(10, 10.5));
         }},
        {QStringLiteral("ID_ChohyoWin"),
         [](QPainter& p) {
             // The table starts at 4.5, just where the blue bar above it ends, so the two look
             // like a window with its title bar.
             table(p, QRectF(1.5, 4.5, 13, 10));
             outline(p, kBlue);
             p.drawRect(QRectF(1.5, 1.5, 13, 3));
         }},
        {QStringLiteral("ID_ChohyoRead"),
         [](QPainter& p) {
             table(p, QRectF(6.5, 1.5, 8, 13));
             p.setPen(QPen(kGreen, 2.0));
             // The stem ends at 7, half a unit inside the arrow head, whose base is at 6.5, so no
             // gap shows between them.
             p.drawLine(QPointF(1, 8), QPointF(7, 8));
             arrowHead(p, QPointF(10.5, 8), 1, 0, kGreen, 4.0);
         }},
        {QStringLiteral("ID_ChohyoWrite"), [](QPainter& p) { floppy(p, kGreen); }},
        {QStringLiteral("ID_ChohyoDel"),
         [](QPainter& p) {
             table(p, QRectF(1.5, 1.5, 10, 10));
             p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(8.5, 8.5), QPointF(14.5, 14.5));
             p.drawLine(QPointF(14.5, 8.5), QPointF(8.5, 14.5));
         }},
        {QStringLiteral("ID_ChohyoSQL"),
         [](QPainter& p) {
             // A database drum.
             outline(p, kYellow);
             QPainterPath drum;
             // Runs down the left side, along the lower half of the bottom ellipse and up the
             // right side. arcTo counts in degrees, anticlockwise from the right, so 180 + 180
             // goes from (2.5, 12.5) through the bottom to (13.5, 12.5). The top stays open, and
             // the ellipse drawn next covers it.
             drum.moveTo(2.5, 3.5);
             drum.lineTo(2.5, 12.5);
             drum.arcTo(QRectF(2.5, 10.5, 11, 4), 180, 180);
             drum.lineTo(13.5, 3.5);
             p.drawPath(drum);
             p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
             p.setBrush(Qt::NoBrush);
             // Unlike arcTo, drawArc takes sixteenths of a degree, hence the factor 16.
             p.drawArc(QRectF(2.5, 6, 11, 4), 180 * 16, 180 * 16);
         }},
        {QStringLiteral("ID_ChohyoRDF"), [](QPainter& p) { fileKind(p, kBlue, u'R'); }},
        {QStringLiteral("ID_ChohyoPDF"), [](QPainter& p) { fileKind(p, kRed, u'P'); }},
        {QStringLiteral("ID_ChohyoERF"), [](QPainter& p) { fileKind(p, kGreen, u'E'); }},
        {QStringLiteral("ID_ChohyoWiz"),
         [](QPainter& p) {
             // A wand with a star at its tip.
             p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(2, 14), QPointF(9.5, 6.5));
             outline(p, kYellow, 0.8);
             QPolygonF star;
             for (int i = 0; i < 10; ++i) {
                 // Ten corners 36 degrees apart, alternating between the outer radius 4.8 and the
                 // inner 2.0. Taking off a quarter turn puts the first at the top, because y grows
                 // downwards: corner 0 is (11, 0.2) and corner 5 is (11, 7).
                 const double angle = std::numbers::pi / 5 * i - std::numbers::pi / 2, radius = i % 2 ? 2.0 : 4.8;
                 star << QPointF(11 + radius * std::cos(angle), 5 + radius * std::sin(angle));
             }
             p.drawPolygon(star);
         }},
        {QStringLiteral("ID_ChohyoTop"), [](QPainter& p) { pageMove(p, false, true); }},
        {QStringLiteral("ID_ChohyoPrev"), [](QPainter& p) { pageMove(p, false, false); }},
        {QStringLiteral("ID_ChohyoNext"), [](QPainter& p) { pageMove(p, true, false); }},
        {QStringLiteral("ID_ChohyoBottom"), [](QPainter& p) { pageMove(p, true, true); }},
    };
    return byId;
}

QPixmap picture(const Painter& paint, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it must be cleared before painting, and clearing
    // it to transparent lets the toolbar show through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Makes one grid unit size / 16 pixels, for instance 1.5 at size 24, so the drawing functions
    // never need to know the size.
    p.scale(size / kGrid, size / kGrid);
    paint(p);
    return pixmap;
}

}  // namespace

// An id without a picture gives a null icon, not an error. Nothing is cached: each call draws all
// the sizes again.
QIcon toolIcon(const QString& id) {
    const auto it = painters().find(id);
    if (it == painters().end()) return {};
    QIcon icon;
    for (int size : kSizes) icon.addPixmap(picture(it->second, size));
    return icon;
}

}  // namespace rpt::designer::ui
