/*
 * Turns the bytes of a form file into a readable text listing of its header, fonts, pages and
 * objects. The header is read first, and a failure there ends the listing with the error number. A
 * page that cannot be read, or whose record chains do not agree, gets a note in its place and the
 * listing goes on with the next. On a good page the sequence list sets the order of the objects,
 * and groups are followed into their members.
 */
#include "form_summary.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "model/pagecheck.h"

namespace rpt::model {

// Both generations of a kind share one name, so the listing does not tell an old record from a new
// one.
const char* kindName(int kind) {
    switch (kind) {
        case kKindGroup: return "group";
        case kKindLine: case kKindLine2: return "line";
        case kKindBox: case kKindBox2: return "box";
        case kKindCircle: case kKindCircle2: return "circle";
        case kKindArc: case kKindArc2: return "arc";
        case kKindPolygon: case kKindPolygon2: return "polygon";
        case kKindText: case kKindText2: return "text";
        case kKindData: case kKindData2: return "data field";
        case kKindGrid: return "grid";
        case kKindBig: return "big object";
        default: return "?";
    }
}

namespace {

// Stops at the first zero byte or at the field's end, so a name that fills its field without a
// terminator is not read past it.
std::string fixedText(const char* p, std::size_t n) { return std::string(p, strnlen(p, n)); }

// Joins the text that an object spreads over its run of records, taking the length from the first
// one.
std::string chainText(const PageData& page, int kind, i32 index) {
    std::string out;
    if (kind == kKindGrid) {
        const auto* r = page.record<GridRecord>(kind, index);
        for (int i = 0; i < r->textLength; ++i)
            out.push_back(r[i / kGridTextBytesPerRecord].text[i % kGridTextBytesPerRecord]);
    } else if (kind == kKindBig) {
        const auto* r = page.record<BigRecord>(kind, index);
        for (int i = 0; i < r->dataLength; ++i)
            out.push_back(r[i / kBigDataBytesPerRecord].data[i % kBigDataBytesPerRecord]);
    } else {
        const auto* r = page.record<TextRecord>(kind, index);
        // The kind is tested first because the utf16 field belongs to the newer record; an older
        // one must not be read through that type.
        if (kind >= kKindText2 && page.record<Text2Record>(kind, index)->utf16 == 1) return "(UTF-16 text)";
        // Indexing r directly would step by the size of TextRecord, which is only the front part
        // of the newer record, so the step comes from the kind's structure size.
        for (int i = 0; i < r->textLength; ++i) {
            // TextRecord is the common prefix; continuation records of either generation have the same stride.
            const u8* rec = page.records[kind].data() +
                            static_cast<std::size_t>(index + i / kTextBytesPerRecord) * GetStructureSize(kind);
            out.push_back(static_cast<char>(rec[offsetof(TextRecord, text) + i % kTextBytesPerRecord]));
        }
    }
    // Tabs separate the parts of an info string; as bars, empty parts stay visible: a date field
    // shows as date|YYYY/MM/DD|||.
    for (char& c : out)
        if (c == '\t') c = '|';
    return out;
}

// Indexes are used as they come, so the page must have passed checkPageChains first. Top-level
// objects are indented by 4 spaces and members by 2 more for each level.
void describeObject(std::ostringstream& os, const PageData& page, int kind, i32 index, int depth) {
    os << std::string(4 + 2 * depth, ' ') << kindName(kind) << " #" << index;
    const u8* rec = page.records[kind].data() + static_cast<std::size_t>(index) * GetStructureSize(kind);
    switch (kind) {
        case kKindGroup: {
            const auto* g = reinterpret_cast<const GroupRecord*>(rec);
            os << " (" << g->memberCount << " members)\n";
            // Members have no sequence entries of their own, so they are reached through the
            // group; a group inside a group is handled by the same call.
            for (i32 i = 0; i < g->memberCount; ++i) {
                const auto& r = g[i / kGroupMembersPerRecord];
                describeObject(os, page, r.memberKinds[i % 10], r.memberIndexes[i % 10], depth + 1);
            }
            return;
        }
        case kKindText: case kKindData: case kKindText2: case kKindData2: case kKindGrid: case kKindBig:
            os << " \"" << chainText(page, kind, index) << "\"";
            break;
        default:
            break;
    }
    os << "\n";
}

}  // namespace

std::string summarizeForm(std::span<const u8> file) {
    std::ostringstream os;
    FormFileInfo info;
    if (FormReadError e = readFormInfo(file, info, Version100Policy::kAccept); e != kReadOk) {
        os << "refused: error " << e << "\n";
        return os.str();
    }
    const FormHeader& h = info.header;
    // For the password, the listing tells only whether a digest is present, not its value.
    os << "form \"" << fixedText(h.formName, sizeof h.formName) << "\" by \"" << fixedText(h.creator, sizeof h.creator)
       << "\"\n  version " << info.fileVersion << ", " << file.size() << " bytes, header " << info.headerBytes
       << ", data start " << h.dataStart << ", colour " << h.colorFlag << ", password "
       << (h.passwordDigest ? "set" : "none") << "\n";
    os << "  fonts (" << info.fonts.size() << "):\n";
    for (const FontEntry& f : info.fonts)
        os << "    " << f.number << " \"" << fixedText(f.faceName, sizeof f.faceName) << "\""
           << (f.trueType ? " TrueType" : "") << "\n";
    os << "  pages (" << info.pages.size() << "):\n";
    for (std::size_t i = 0; i < info.pages.size(); ++i) {
        PageData page;
        os << "  page " << i + 1 << " \"" << pageKey(info.pages[i]) << "\" at " << info.pages[i].offset << ", "
           << info.pages[i].length << " bytes";
        // Pages are read by an index from 0 but printed from 1. The page's line is already begun,
        // so the note completes it.
        if (readPage(file, info, static_cast<int>(i), page) != kReadOk) {
            os << ": unreadable\n";
            continue;
        }
        os << ", paper " << page.block.info.settings[kSetPaperWidth] << " x "
           << page.block.info.settings[kSetPaperHeight] << " twips";
        // A section form keeps each section's height as the page's label height.
        if (info.fileVersion == 901) os << ", section height " << page.block.info.labelHeight;
        os << "\n";
        // This must come before the walk below, which follows the counts and indexes stored in the
        // records.
        if (!checkPageChains(page)) {
            os << "    (record chains inconsistent)\n";
            continue;
        }
        for (i32 s = 0; s < page.count(kKindSeq); ++s) {
            const auto* e = page.record<SeqEntry>(kKindSeq, s);
            // Entries in use stand together at the front of the list, so the first one not marked
            // valid ends it.
            if (e->valid != 1) break;
            describeObject(os, page, e->kind, e->index, 0);
        }
    }
    return os.str();
}

}  // namespace rpt::model
