// Pages whose objects read the page back over large parts of the paper: big soft shadows, 3-D
// extrusions and soft edges, gradient fills, a full-page stretched photograph, shadowed, warped,
// filled and bevelled texts. The printing memory benchmark prints them at every resolution and
// the printing tests compare them, printed, with the page drawn whole.
#pragma once

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/context.h"
#include "engine/page_reader.h"
#include "model/records.h"

namespace rpt::engine::render::heavy {

using namespace rpt::model;

enum class Page { Shadow, Mixed, Texts };

inline const char* pageName(Page p) {
    switch (p) {
        case Page::Shadow: return "shadow";
        case Page::Mixed: return "mixed";
        case Page::Texts: return "texts";
    }
    return "";
}

// Appends records to the context's first page; coordinates are fractions of the paper (per mille).
class Builder {
public:
    Builder(EngineContext& ctx, i32 paperWidth, i32 paperHeight) : ctx_(ctx), w_(paperWidth), h_(paperHeight) {
        PageSlot& slot = ctx.slots[0];
        slot.inUse = true;
        ctx.currentSlot = 0;
        slot.page.block.info.settings[kSetPaperWidth] = paperWidth;
        slot.page.block.info.settings[kSetPaperHeight] = paperHeight;
        ctx.header.colorFlag = 1;
        ctx.zoom = 100;
        FontEntry f{};
        f.trueType = 1;
        std::strcpy(f.faceName, "IPAGothic");
        f.nameLength = 9;
        f.charSet = 128;
        ctx.fonts.push_back(f);
    }

    // A shape (Box2Record or Circle2Record) with a one-pixel outline and a solid fill.
    template <typename Record>
    Record& shape(int kind, int x, int y, int w, int h, i32 colour) {
        Record& r = add<Record>(kind);
        place(r, x, y, w, h);
        r.lineWidth = 1;
        r.fill = 1;
        r.backMode = 2;
        r.foreColor = colour;
        return r;
    }

    // A text in the first font at the size (tenths of a point), in the colour.
    Text2Record& text(int x, int y, int w, int h, i16 size, std::string_view bytes, i32 colour) {
        Text2Record& r = add<Text2Record>(kKindText2);
        place(r, x, y, w, h);
        r.fontSize = size;
        r.widthRatio = 100;
        r.linePitch = r.charPitch = 128;
        r.columns = 1;
        r.lineDistance = 50;
        r.fill = 1;
        r.backMode = 1;
        r.textColor = colour;
        r.textLength = static_cast<i16>(std::min(bytes.size(), sizeof r.text));
        std::memcpy(r.text, bytes.data(), static_cast<std::size_t>(r.textLength));
        return r;
    }

    // A fixed picture from the file, stretched over its box.
    void picture(int x, int y, int w, int h, const std::string& path) {
        const std::string info = std::string("img\t0\t0\t") + path;
        const std::size_t per = kBigDataBytesPerRecord;
        const std::size_t records = (info.size() + per - 1) / per;
        auto& bytes = ctx_.slots[0].page.records[kKindBig];
        const i32 first = static_cast<i32>(bytes.size() / sizeof(BigRecord));
        bytes.resize(bytes.size() + records * sizeof(BigRecord), 0);
        for (std::size_t i = 0; i < records; ++i) {
            auto* r = reinterpret_cast<BigRecord*>(bytes.data() + (first + i) * sizeof(BigRecord));
            r->head.valid = 1;
            const std::size_t n = std::min(per, info.size() - i * per);
            std::memcpy(r->data, info.data() + i * per, n);
        }
        auto* r = reinterpret_cast<BigRecord*>(bytes.data() + first * sizeof(BigRecord));
        place(*r, x, y, w, h);
        r->fixed = 1;
        r->type = kBigImage;
        r->dataLength = static_cast<i16>(info.size());
        seq(kKindBig, first);
    }

private:
    template <typename Record>
    Record& add(int kind) {
        auto& bytes = ctx_.slots[0].page.records[kind];
        const std::size_t size = static_cast<std::size_t>(GetStructureSize(kind));
        bytes.resize(bytes.size() + size, 0);
        const i32 index = static_cast<i32>(bytes.size() / size) - 1;
        auto& r = *reinterpret_cast<Record*>(bytes.data() + bytes.size() - size);
        r.head.valid = 1;
        seq(kind, index);
        return r;
    }
    void seq(int kind, i32 index) {
        SeqEntry e{};
        e.valid = 1;
        e.kind = static_cast<i16>(kind);
        e.index = index;
        auto& bytes = ctx_.slots[0].page.records[kKindSeq];
        const auto* p = reinterpret_cast<const u8*>(&e);
        bytes.insert(bytes.end(), p, p + sizeof e);
        ctx_.slots[0].seqLength = static_cast<i32>(bytes.size() / sizeof e);
    }
    template <typename Record>
    void place(Record& r, int x, int y, int w, int h) {
        r.x = static_cast<i32>(std::int64_t{w_} * x / 1000), r.y = static_cast<i32>(std::int64_t{h_} * y / 1000);
        r.width = static_cast<i32>(std::int64_t{w_} * w / 1000), r.height = static_cast<i32>(std::int64_t{h_} * h / 1000);
    }

    EngineContext& ctx_;
    i32 w_, h_;
};

// A photograph-like picture (smooth colour fields with faint fine detail) written as a JPEG.
inline bool writePhoto(const std::string& path, int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int r = 128 + (x * 127 / width) - ((x * y) % 11);
            const int g = 96 + (y * 140 / height) + ((x ^ y) % 7);
            const int b = 200 - ((x + y) * 150 / (width + height)) + ((x * 7 + y * 3) % 5);
            img.setPixel(x, y, qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)));
        }
    return img.save(QString::fromStdString(path), "JPG", 85);
}

// The soft shadow under an object: down-left, 2 mm away, a 2 mm soft edge.
inline void softShadow(ExtAttrBlock& fx, u8 type = 1) {
    fx.shadowOn = 1, fx.shadowType = type;
    fx.shadowSize = 100, fx.shadowTransparency = 30;
    fx.shadowColor = 0x404040;
    fx.shadowOffsetX = fx.shadowOffsetY = 200;
    fx.shadowSoftEdge = 200;
}

// Builds the page on the context's first page, over paper of the size (twips). The mixed page
// stretches the picture at `photo` (see writePhoto) over the whole paper.
inline void build(EngineContext& ctx, Page page, i32 paperWidth, i32 paperHeight, const std::string& photo) {
    Builder b(ctx, paperWidth, paperHeight);
    switch (page) {
        case Page::Shadow: {
            // One ellipse with a shadow over 60 % x 25 % of the paper.
            auto& e = b.shape<Circle2Record>(kKindCircle2, 200, 300, 600, 250, 0x30A0E0);
            softShadow(e.ext);
            break;
        }
        case Page::Mixed: {
            b.picture(0, 0, 1000, 1000, photo);
            auto& e = b.shape<Circle2Record>(kKindCircle2, 100, 60, 600, 250, 0x30A0E0);
            softShadow(e.ext);
            auto& g = b.shape<Box2Record>(kKindBox2, 80, 360, 840, 200, 0x2060C0);
            g.fill = 101;  // a two-colour gradient
            g.ext.gradientColorCount = 2, g.ext.gradientColor1 = 0x20C0F0, g.ext.gradientColor2 = 0x802000;
            auto& d = b.shape<Box2Record>(kKindBox2, 150, 620, 500, 180, 0xF0F0F0);
            d.ext.effect3dOn = 1, d.ext.mode3d = 22, d.ext.colorCount3d = 2;
            d.ext.offset3dX = d.ext.offset3dY = 1000;  // 10 mm
            d.ext.color3d1 = 0x0000C0, d.ext.color3d2 = 0xC08000;
            auto& s = b.shape<Circle2Record>(kKindCircle2, 560, 820, 380, 150, 0x008000);
            s.ext.effect3dOn = 1, s.ext.mode3d = 25, s.ext.softEdge3d = 300;
            auto& f = b.shape<Box2Record>(kKindBox2, 80, 830, 380, 140, 0x3070B0);
            f.fill = 102;  // a gradient over a 3-D extrusion: the fill laid over the page
            f.ext.gradientColorCount = 2, f.ext.gradientColor1 = 0xFFFFFF, f.ext.gradientColor2 = 0x3070B0;
            f.ext.effect3dOn = 1, f.ext.mode3d = 24, f.ext.offset3dX = f.ext.offset3dY = 500;
            f.ext.color3d1 = 0x404040;
            break;
        }
        case Page::Texts: {
            // Letters of 96 points, or about two thirds of their box high on paper too small for them.
            const i16 size = static_cast<i16>(std::clamp<i32>(paperHeight * 63 / 1000, 40, 960));
            auto& a = b.text(60, 40, 880, 180, size, "SHADOW", 0x203080);
            softShadow(a.ext, 4);
            auto& w = b.text(60, 260, 880, 220, size, "WARPED", 0x800020);
            w.ext.textTransform = 16, w.ext.transformDegree = 80;
            softShadow(w.ext, 4);
            auto& f = b.text(60, 520, 880, 180, size, "FILLED", 0x000000);
            f.fill = 101;
            f.ext.gradientColorCount = 2, f.ext.gradientColor1 = 0x0080FF, f.ext.gradientColor2 = 0x800080;
            auto& v = b.text(60, 740, 880, 200, size, "BEVEL", 0x2050A0);
            v.ext.frameStyle = 1, v.ext.frameSize1 = 100, v.ext.depth3d = 20;
            v.ext.effect3dOn = 1, v.ext.mode3d = 21, v.ext.offset3dX = v.ext.offset3dY = 300;
            v.ext.color3d1 = 0x808080;
            break;
        }
    }
}

}  // namespace rpt::engine::render::heavy
