// Fonts from a LOGFONT-shaped record and text drawn glyph by glyph at whole-pixel advances, so
// that extents and drawing agree pixel for pixel. Faces go through the services table's face map.
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi_objects.h"
#include "model/line_metrics.h"
#include "gdi_recording.h"
#include "vertical_forms.h"
#include "platform/services.h"
#include "platform/sjis.h"

namespace rpt::platform::gdi {

using namespace detail;

namespace {

constexpr int kDefaultEm = 16;
constexpr int kMaxEm = 32767;
// The face of characters the chosen face lacks, and of a font that names no face (a font number
// outside the form's table): the printed page's default face.
const QString kFallbackFamily = QStringLiteral("IPAGothic");

// The face as a string of at most 31 bytes, cut before a character the limit would split.
std::string boundedFace(const LogFont& lf) {
    const char* face = lf.faceName;
    std::size_t n = 0;
    while (n < kFaceBytes - 1 && face[n] != '\0') {
        const bool lead = isSjisLeadByte(static_cast<unsigned char>(face[n]));
        if (lead && (n + 1 >= kFaceBytes - 1 || face[n + 1] == '\0')) break;
        n += lead ? 2 : 1;
    }
    return std::string(face, n);
}

// The installed family of a face: the face map's, or the face's own name.
QString familyFor(const std::string& face) {
    if (face.empty()) return kFallbackFamily;
    if (auto family = mappedFamily(face)) return QString::fromStdString(*family);
    return QString::fromStdString(sjisToUtf8(face).value_or(std::string()));
}

QRawFont rawFontOf(const QString& family, int em, const LogFont& lf) {
    QFont f(family);
    f.setPixelSize(std::max(1, em));
    f.setWeight(lf.weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp<int>(lf.weight, 1, 1000)));
    f.setItalic(lf.italic != 0);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    return QRawFont::fromFont(f);
}

// xAvgCharWidth of the face in font units, 0 when its OS/2 table is missing.
int averageCharWidthUnits(const QRawFont& raw) {
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() < 4) return 0;
    return qFromBigEndian<qint16>(os2.constData() + 2);
}

// The face's ascent and descent from its hhea table, or its OS/2 Windows values.
model::LineMetrics lineMetricsOf(const QRawFont& raw) {
    const QByteArray hhea = raw.fontTable("hhea"), os2 = raw.fontTable("OS/2");
    const qint16 ascender = hhea.size() >= 8 ? qFromBigEndian<qint16>(hhea.constData() + 4) : 0;
    const qint16 descender = hhea.size() >= 8 ? qFromBigEndian<qint16>(hhea.constData() + 6) : 0;
    const quint16 winAscent = os2.size() >= 78 ? qFromBigEndian<quint16>(os2.constData() + 74) : 0;
    const quint16 winDescent = os2.size() >= 78 ? qFromBigEndian<quint16>(os2.constData() + 76) : 0;
    return model::lineMetricsOf(ascender, descender, winAscent, winDescent);
}

}  // namespace

Handle createFontIndirect(const LogFont& lf) {
    auto font = std::make_unique<Font>();
    font->log = lf;
    const std::string face = boundedFace(lf);
    std::memset(font->log.faceName, 0, kFaceBytes);
    std::memcpy(font->log.faceName, face.data(), face.size());
    // "@" names the vertical-writing variant of the face after it.
    font->vertical = face.size() > 1 && face[0] == '@';
    const QString family = familyFor(font->vertical ? face.substr(1) : face);

    // The size is the em, whichever sign the height has and whatever the face's own cell: the
    // cell is the em, split between ascent and descent as the face splits its line, so that the
    // baseline lies where the runtime's PDF puts it.
    long long em = lf.height == 0 ? kDefaultEm : std::llabs(static_cast<long long>(lf.height));
    em = std::clamp<long long>(em, 1, kMaxEm);
    const QRawFont raw = rawFontOf(family, static_cast<int>(em), lf);
    if (!raw.isValid()) return 0;

    font->qfont = QFont(family);
    font->qfont.setPixelSize(static_cast<int>(em));
    font->raw = raw;
    font->ascent = static_cast<int>(std::lround(static_cast<double>(em) * lineMetricsOf(raw).ascentShare()));
    font->descent = static_cast<int>(em) - font->ascent;
    font->fallback = rawFontOf(kFallbackFamily, static_cast<int>(em), lf);
    if (font->vertical) font->verticalForms = std::make_shared<VerticalForms>(raw);
    if (const std::string& user = services().userCharacterFont; !user.empty())
        font->userChars.loadFromFile(QFile::decodeName(QByteArray(user.data(), static_cast<qsizetype>(user.size()))),
                                     static_cast<qreal>(em), QFont::PreferNoHinting);
    // A width scales the face's own advances by width / (em / 2): the text drawers ask for half
    // the size times the width ratio, and a ratio of 100 is then every face's natural advance,
    // the advance the runtime lays out with from the metrics files.
    if (lf.width > 0) font->scaleX = std::clamp(lf.width / (static_cast<double>(em) / 2.0), 0.01, 100.0);
    return add(std::move(font));
}

namespace {

// One drawn character: the face it comes from, its glyph, its whole-pixel advance, and whether it
// is turned in its cell (a double-byte character of an "@" face).
struct Placed {
    const QRawFont* face;
    quint32 glyph;
    int advance;
    bool turned = false;
};

bool isPrivateUse(char16_t c) { return c >= 0xE000 && c <= 0xF8FF; }
// What code page 932 gives its user codes F040 to F9FC.
bool isUserCharacter(char16_t c) { return c >= 0xE000 && c <= 0xE757; }

quint32 glyphOf(const QRawFont& face, char16_t c) {
    if (!face.isValid()) return 0;
    const QChar qc(c);
    const QList<quint32> g = face.glyphIndexesForString(QString(&qc, 1));
    return g.isEmpty() ? 0 : g.front();
}

// Where one character comes from: its face, glyph, advance and turn, worked out once per font.
Placed placeCharacter(Font& font, char16_t c) {
    if (const auto known = font.glyphs.find(c); known != font.glyphs.end()) {
        const Font::Glyph& g = known->second;
        const QRawFont* face = g.face == 1 ? &font.fallback : g.face == 2 ? &font.userChars : &font.raw;
        return {face, g.index, g.advance, g.turned};
    }
    const QRawFont* face = &font.raw;
    quint32 glyph = 0;  // the face's missing glyph
    if (c != kNoCharacter && isUserCharacter(c)) {
        if (const quint32 user = glyphOf(font.userChars, c); user != 0) {
            face = &font.userChars;
            glyph = user;
        }
    } else if (c != kNoCharacter) {
        glyph = glyphOf(*face, c);
        if (glyph == 0 && !isPrivateUse(c)) {
            if (const quint32 other = glyphOf(font.fallback, c); other != 0) {
                face = &font.fallback;
                glyph = other;
            }
        }
    }
    const bool turned = font.vertical && c != kNoCharacter && isTurnedInVerticalFace(c);
    // The advance stays the plain form's: the cell the character turns in.
    QPointF advance;
    if (!face->advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::KernedAdvances)) advance = QPointF();
    if (turned && face == &font.raw && font.verticalForms) glyph = font.verticalForms->glyphFor(c, glyph);
    const Placed placed{face, glyph, static_cast<int>(std::lround(advance.x() * font.scaleX)), turned};
    const std::uint8_t faceCode = face == &font.fallback ? 1 : face == &font.userChars ? 2 : 0;
    font.glyphs.emplace(c, Font::Glyph{faceCode, turned, glyph, placed.advance});
    return placed;
}

std::vector<Placed> layout(Font& font, std::u16string_view text) {
    std::vector<Placed> out;
    out.reserve(text.size());
    for (char16_t c : text) out.push_back(placeCharacter(font, c));
    return out;
}

int totalAdvance(const std::vector<Placed>& placed) {
    long long sum = 0;
    for (const auto& p : placed) sum += p.advance;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

// A quarter turn to the left about the centre of a character's cell (in the unscaled glyph space
// of a text drawn from its top-left corner), for the turned characters of an "@" face.
QTransform turnInCell(const Font& font, int pen, int advance) {
    const double cx = (pen + advance / 2.0) / font.scaleX, cy = (font.ascent + font.descent) / 2.0;
    QTransform t;
    t.translate(cx, cy);
    t.rotate(-90);
    t.translate(-cx, -cy);
    return t;
}

// The text's glyph outlines, placed as drawText places the glyphs.
void addTextToPath(Dc& dc, Font& font, int x, int y, std::u16string_view text) {
    QTransform t;
    t.translate(x, y);
    if (font.log.escapement % 3600 != 0) t.rotate(-(font.log.escapement % 3600) / 10.0);
    t.scale(font.scaleX, 1.0);
    int pen = 0;
    for (const Placed& g : layout(font, text)) {
        QPainterPath outline = g.face->pathForGlyph(g.glyph);
        outline.translate(pen / font.scaleX, font.ascent);
        if (g.turned) outline = turnInCell(font, pen, g.advance).map(outline);
        dc.path.addPath(t.map(outline));
        pen += g.advance;
    }
}

// Texts each at its own place in the selected font, as if drawn one after another: the painter is
// set up once, and consecutive upright characters of one face at whole-pixel places go out as one
// glyph run. A turned, slanted, widened or opaque text goes out on its own, as it always did.
bool drawTexts(Handle h, std::span<const PolyTextW> items) {
    Dc* dc = dcOf(h);
    if (!dc) return false;
    Font* font = get<Font>(dc->font, kObjectFont);
    if (!font) return false;
    if (dc->pathOpen) {
        for (const PolyTextW& item : items) addTextToPath(*dc, *font, item.x, item.y, item.text);
        return true;
    }
    QPainter* p = painterOf(*dc);
    if (!p) return false;
    if (dc->clipDirty) {
        if (dc->clip)
            p->setClipRect(QRect(QPoint(dc->clip->left, dc->clip->top), QPoint(dc->clip->right - 1, dc->clip->bottom - 1)));
        else
            p->setClipping(false);
        dc->clipDirty = false;
    }
    const int cell = font->ascent + font->descent;

    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The cell background is filled below; Qt's opaque mode, left on by a hatched brush, would
    // draw the glyph run without the painter's transform (at the origin).
    p->setBackgroundMode(Qt::TransparentMode);
    const auto toColor = [&](ColorRef c) {
        const auto* b = get<Bitmap>(dc->bitmap, kObjectBitmap);
        if (b && b->bitsPerPixel == 1) {
            const int sum = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
            c = sum >= 3 * 128 ? 0xFFFFFF : 0;
        }
        return toQColor(c);
    };
    p->setPen(toColor(dc->textColor));
    const QTransform base = p->worldTransform();
    const bool slanted = font->log.escapement % 3600 != 0;
    const bool opaque = dc->bkMode == kOpaque;

    // The glyphs gathered for one run, across the font's widening, in the painter's own coordinates.
    QTransform runTransform = base;
    runTransform.scale(font->scaleX, 1.0);
    const QRawFont* runFace = nullptr;
    QList<quint32> runGlyphs;
    QList<QPointF> runPositions;
    const auto flushRun = [&] {
        if (runGlyphs.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(*runFace);
        run.setGlyphIndexes(runGlyphs);
        run.setPositions(runPositions);
        p->setWorldTransform(runTransform);
        p->drawGlyphRun(QPointF(0, 0), run);
        runGlyphs.clear();
        runPositions.clear();
    };

    std::vector<Placed> placed;
    for (const PolyTextW& item : items) {
        placed.clear();
        for (char16_t c : item.text) placed.push_back(placeCharacter(*font, c));
        const int width = totalAdvance(placed);
        const bool alone = slanted || (opaque && width > 0) ||
                           std::any_of(placed.begin(), placed.end(), [](const Placed& g) { return g.turned; });
        if (!alone) {
            int pen = item.x;
            for (const Placed& g : placed) {
                if (g.face != runFace) {
                    flushRun();
                    runFace = g.face;
                }
                runGlyphs.push_back(g.glyph);
                runPositions.push_back(QPointF(pen / font->scaleX, item.y + font->ascent));
                pen += g.advance;
            }
            continue;
        }
        flushRun();
        QTransform at = base;
        at.translate(item.x, item.y);
        if (slanted) at.rotate(-(font->log.escapement % 3600) / 10.0);
        p->setWorldTransform(at);
        if (opaque && width > 0) p->fillRect(QRect(0, 0, width, cell), toColor(dc->bkColor));
        at.scale(font->scaleX, 1.0);
        // Consecutive upright characters of one face go out as one glyph run; a turned character
        // goes out alone, turned in its cell.
        int pen = 0;
        std::size_t i = 0;
        while (i < placed.size()) {
            const QRawFont* face = placed[i].face;
            const bool turned = placed[i].turned;
            QList<quint32> glyphs;
            QList<QPointF> positions;
            const int start = pen;
            // An upright character of an upright text is placed as in a joined run, so that the
            // text looks the same whichever way it went out.
            const bool asInRun = !slanted && !turned;
            for (; i < placed.size() && placed[i].face == face && placed[i].turned == turned; ++i) {
                glyphs.push_back(placed[i].glyph);
                positions.push_back(asInRun ? QPointF((item.x + pen) / font->scaleX, item.y + font->ascent)
                                            : QPointF(pen / font->scaleX, font->ascent));
                pen += placed[i].advance;
                if (turned) {
                    ++i;
                    break;
                }
            }
            QGlyphRun run;
            run.setRawFont(*face);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            p->setWorldTransform(turned ? turnInCell(*font, start, pen - start) * at : asInRun ? runTransform : at);
            p->drawGlyphRun(QPointF(0, 0), run);
        }
    }
    flushRun();
    p->restore();
    dc->penDirty = dc->brushDirty = true;
    return true;
}

bool drawText(Handle h, int x, int y, std::u16string_view text) {
    const PolyTextW item{x, y, text};
    return drawTexts(h, std::span<const PolyTextW>(&item, 1));
}

bool extent(Handle h, std::u16string_view text, Size* size) {
    Dc* dc = dcOf(h);
    Font* font = dc ? get<Font>(dc->font, kObjectFont) : nullptr;
    if (!font || !size) return false;
    *size = {totalAdvance(layout(*font, text)), font->ascent + font->descent};
    return true;
}

}  // namespace

bool textOutA(Handle h, int x, int y, std::string_view sjis) {
    if (Dc* rec = recordingDc(h)) return get<Font>(rec->font, kObjectFont) && recordText(*rec, x, y, sjis);
    return drawText(h, x, y, sjisToUtf16PerCharacter(sjis));
}
bool textOutW(Handle h, int x, int y, std::u16string_view text) {
    if (Dc* rec = recordingDc(h)) return get<Font>(rec->font, kObjectFont) && recordText(*rec, x, y, text);
    return drawText(h, x, y, text);
}

bool polyTextOutA(Handle h, std::span<const PolyTextA> texts) {
    if (Dc* rec = recordingDc(h)) {
        if (!get<Font>(rec->font, kObjectFont)) return false;
        for (const PolyTextA& t : texts) recordText(*rec, t.x, t.y, t.sjis);
        return true;
    }
    std::vector<std::u16string> wide;
    wide.reserve(texts.size());
    std::vector<PolyTextW> items;
    items.reserve(texts.size());
    for (const PolyTextA& t : texts) {
        wide.push_back(sjisToUtf16PerCharacter(t.sjis));
        items.push_back({t.x, t.y, wide.back()});
    }
    return drawTexts(h, items);
}
bool polyTextOutW(Handle h, std::span<const PolyTextW> texts) {
    if (Dc* rec = recordingDc(h)) {
        if (!get<Font>(rec->font, kObjectFont)) return false;
        for (const PolyTextW& t : texts) recordText(*rec, t.x, t.y, t.text);
        return true;
    }
    return drawTexts(h, texts);
}

bool getTextExtentA(Handle h, std::string_view sjis, Size* size) {
    return extent(h, sjisToUtf16PerCharacter(sjis), size);
}
bool getTextExtentW(Handle h, std::u16string_view text, Size* size) { return extent(h, text, size); }

std::vector<std::uint32_t> glyphIndexesW(Handle h, std::u16string_view text) {
    std::vector<std::uint32_t> out;
    Dc* dc = dcOf(h);
    Font* font = dc ? get<Font>(dc->font, kObjectFont) : nullptr;
    if (!font) return out;
    for (const Placed& p : layout(*font, text)) out.push_back(p.glyph);
    return out;
}

bool getTextMetrics(Handle h, TextMetrics* m) {
    Dc* dc = dcOf(h);
    Font* font = dc ? get<Font>(dc->font, kObjectFont) : nullptr;
    if (!font || !m) return false;
    const QRawFont& raw = font->raw;
    m->ascent = font->ascent;
    m->descent = font->descent;
    m->height = font->ascent + font->descent;
    m->internalLeading = std::max(0, m->height - static_cast<int>(std::lround(raw.pixelSize())));
    m->externalLeading = static_cast<int>(std::lround(raw.leading()));
    const int avgUnits = averageCharWidthUnits(raw);
    m->aveCharWidth = static_cast<int>(std::lround((avgUnits > 0 ? avgUnits * raw.pixelSize() / raw.unitsPerEm() : raw.averageCharWidth()) * font->scaleX));
    m->maxCharWidth = static_cast<int>(std::lround(raw.maxCharWidth() * font->scaleX));
    m->charSet = raw.supportedWritingSystems().contains(QFontDatabase::Japanese) ? 128 : 0;
    return true;
}

}  // namespace rpt::platform::gdi
