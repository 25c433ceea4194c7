// Pattern brushes filling rectangles on images by copying rows. Qt's tiled texture fill fetches
// the picture span by span and costs about twice a plain copy; a rectangle filled under the copy
// mode with no transform is the picture repeated from the brush origin, which is written here
// straight into the image row by row (by several threads for a large rectangle). A computed
// picture writes its rows there itself, so a figure filled once never has its picture made.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "gdi_objects.h"
#include "platform/bands.h"

namespace rpt::platform::gdi::detail {

namespace {

// `count` pixels of a tiled row from column `start` of the picture's row `src` (`width` pixels).
void copyTiledRow(QRgb* dst, int count, const QRgb* src, int width, int start) {
    if (width == 1) {
        std::fill_n(dst, count, src[0]);
        return;
    }
    while (count > 0) {
        const int n = std::min(count, width - start);
        std::memcpy(dst, src + start, static_cast<std::size_t>(n) * sizeof(QRgb));
        dst += n, count -= n, start = 0;
    }
}

// `count` pixels (at most the picture's width) of the source's row y from column `start`, going on
// from column 0 past the right edge.
void writeSourceRow(const PatternSource& source, int y, int start, int count, QRgb* dst) {
    if (source.width() == 1) {
        QRgb colour;
        source.writeRow(y, 0, 1, &colour);
        std::fill_n(dst, count, colour);
        return;
    }
    const int n = std::min(count, source.width() - start);
    source.writeRow(y, start, n, dst);
    if (n < count) source.writeRow(y, 0, count - n, dst + n);
}

// x mod m, in 0..m-1 for any x.
int wrap(long long x, int m) {
    const long long r = x % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

}  // namespace

bool copyPatternFill(Dc& dc, QPainter& p, const QRectF& box) {
    const auto* brush = get<Brush>(dc.brush, kObjectBrush);
    if (!brush || brush->type != Brush::Pattern || !dc.image || dc.rop2 != kR2CopyPen || isMonoSurface(dc) ||
        dc.image->format() != QImage::Format_RGB32 || p.combinedTransform().type() != QTransform::TxNone ||
        p.testRenderHint(QPainter::Antialiasing))
        return false;
    // The pixels Qt fills for an aliased rectangle: rounded corners, the right and bottom edge out.
    QRect area(QPoint(qRound(box.left()), qRound(box.top())), QPoint(qRound(box.right()) - 1, qRound(box.bottom()) - 1));
    area &= dc.image->rect();
    if (dc.clip) area &= QRect(QPoint(dc.clip->left, dc.clip->top), QPoint(dc.clip->right - 1, dc.clip->bottom - 1));
    if (area.isEmpty()) return true;
    // A computed picture not made yet writes its rows straight into the image while a row of the
    // area takes at most one repeat of it (or the picture is a column of one colour per row);
    // narrow pictures repeated across are cheaper copied once made.
    const PatternSource* source = brush->pattern.isNull() ? brush->source.get() : nullptr;
    if (source && source->width() > 1 && area.width() > source->width()) source = nullptr;
    // A one-pixel column fills each row with one colour; otherwise the widened tile, when there is
    // one, gives longer copies.
    const QImage* tile = nullptr;
    if (!source) {
        tile = brushPicture(*brush).width() == 1 ? &brush->pattern : &fillPicture(*brush);
        if (tile->format() != QImage::Format_RGB32 || tile->isNull()) return false;
    }
    QImage& image = *dc.image;
    uchar* const bits = image.bits();  // one detach check for the whole fill
    const qsizetype stride = image.bytesPerLine();
    const int tw = source ? source->width() : tile->width(), th = source ? source->height() : tile->height();
    const int startX = wrap(static_cast<long long>(area.left()) - dc.brushOrg.x, tw);
    const int rows = area.height();
    // Rows first..first+count-1 of the area; each band writes its own rows only.
    const auto copyRows = [&](int first, int count) {
        int ty = wrap(static_cast<long long>(area.top()) + first - dc.brushOrg.y, th);
        const QRgb* lastRow = nullptr;  // the row just computed, and its key
        std::int64_t lastKey = 0;
        for (int y = area.top() + first, end = y + count; y < end; ++y) {
            auto* dst = reinterpret_cast<QRgb*>(bits + static_cast<std::ptrdiff_t>(y) * stride) + area.left();
            if (!source) {
                copyTiledRow(dst, area.width(), reinterpret_cast<const QRgb*>(tile->constScanLine(ty)), tw, startX);
            } else if (const std::int64_t key = source->rowKey(ty); lastRow && key == lastKey) {
                std::memcpy(dst, lastRow, static_cast<std::size_t>(area.width()) * sizeof(QRgb));
            } else {
                writeSourceRow(*source, ty, startX, area.width(), dst);
                lastRow = dst, lastKey = key;
            }
            if (++ty == th) ty = 0;
        }
    };
    runRowBands(rows, bandCount(static_cast<long long>(area.width()) * rows, rows), copyRows);
    return true;
}

}  // namespace rpt::platform::gdi::detail
