// The entry side of the text layout for the object drawers: fetch a static text's or a data
// field's text (or the value a program set for the field), measure it on the devices the page walk
// prepared, and hand it to the layout engine of its generation and text code. The fonts are the
// drawer's: it makes them with SetFont or SetFont2 before the call and keeps them in the
// TextDrawEnv.
#pragma once

#include "engine/context.h"
#include "model/field_values.h"
#include "model/records.h"

namespace rpt::engine::text {

// Results: 0 after a layout (also when the text was only fetched because the page prints no
// text), -2 when the layout caught a fault, -1 when a text cannot be fetched or a value is longer
// than 32,767 bytes.
inline constexpr int kTextTooLong = -1;

// A static text of the first generation (kind 7) at `index` of the current page.
int DrawMultiLineText(EngineContext& ctx, TextDrawEnv& env, i32 index, bool trueType);
// A first-generation data field (kind 8): `text` when given, else the field's value when `values`
// holds one, else its display text.
int DrawMultiLineData(EngineContext& ctx, TextDrawEnv& env, i32 index, const model::FieldValueTables* values,
                      const char* text, bool trueType);
// A second-generation static text (kind 19): the chain at `index`, laid out with the drawer's copy
// of its record (which may differ in its effect block); the shadow and 3-D passes come first.
int DrawMultiLineText2(EngineContext& ctx, TextDrawEnv& env, i32 index, const model::Text2Record& copy,
                       bool trueType);
// A second-generation data field (kind 20), its text chosen as for DrawMultiLineData.
int DrawMultiLineData2(EngineContext& ctx, TextDrawEnv& env, i32 index, const model::Text2Record& copy,
                       const model::FieldValueTables* values, const char* text, bool trueType, int alignment);

}  // namespace rpt::engine::text
