#include "vertical_forms.h"

#include <hb.h>

#include <QByteArray>

namespace rpt::platform::gdi::detail {
namespace {

// HarfBuzz reads the face's tables from the raw font, table by table, as it needs them.
hb_blob_t* tableOf(hb_face_t*, hb_tag_t tag, void* data) {
    const auto* face = static_cast<const QRawFont*>(data);
    char name[4];
    hb_tag_to_string(tag, name);
    const QByteArray bytes = face->fontTable(name);
    if (bytes.isEmpty()) return nullptr;
    return hb_blob_create(bytes.constData(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_DUPLICATE, nullptr,
                          nullptr);
}

}  // namespace

struct VerticalForms::Shaper {
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    ~Shaper() {
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
        hb_face_destroy(face);
    }
};

VerticalForms::VerticalForms(const QRawFont& face) {
    if (!face.isValid()) return;
    auto s = std::make_unique<Shaper>();
    // The face object keeps its own copy of the raw font for the table reader.
    auto* copy = new QRawFont(face);
    s->face = hb_face_create_for_tables(tableOf, copy, [](void* p) { delete static_cast<QRawFont*>(p); });
    s->font = hb_font_create(s->face);
    s->buffer = hb_buffer_create();
    if (hb_face_get_glyph_count(s->face) == 0 || !hb_buffer_allocation_successful(s->buffer)) return;
    shaper_ = std::move(s);
}

VerticalForms::~VerticalForms() = default;

quint32 VerticalForms::glyphFor(char16_t c, quint32 plain) {
    if (!shaper_) return plain;
    if (const auto it = known_.find(c); it != known_.end()) return it->second ? it->second : plain;
    hb_buffer_t* b = shaper_->buffer;
    hb_buffer_clear_contents(b);
    const uint16_t unit = c;
    hb_buffer_add_utf16(b, &unit, 1, 0, 1);
    hb_buffer_guess_segment_properties(b);
    hb_buffer_set_direction(b, HB_DIRECTION_LTR);
    hb_buffer_set_language(b, hb_language_from_string("ja", -1));
    static const hb_feature_t kVertical[] = {
        {HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('v', 'r', 't', '2'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_shape(shaper_->font, b, kVertical, 2);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &count);
    // One character gives one glyph; anything else (or the missing glyph) keeps the plain form.
    const quint32 glyph = count == 1 ? info[0].codepoint : 0;
    known_.emplace(c, glyph);
    return glyph ? glyph : plain;
}

}  // namespace rpt::platform::gdi::detail
