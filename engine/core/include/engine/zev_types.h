// The attribute records of the exported object functions, named as their callers use them.
#pragma once

#include "engine/attr_records.h"
#include "model/records.h"

using rpt::engine::ArcInfo;
using rpt::engine::BoxInfo;
using rpt::engine::CircleInfo;
using rpt::engine::DataInfo;
using rpt::engine::LineInfo;
using rpt::engine::PolygonInfo;
using rpt::engine::TextInfo;
using rpt::model::ExtAttrBlock;
