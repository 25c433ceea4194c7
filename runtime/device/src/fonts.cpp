// Configuration file, font lookup and selection, font-metrics files and text measurement.
#include "device/fonts.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fileio.h"
#include "device/metricsfile.h"
#include "device/words.h"
#include "device/pdftext.h"
#include "device/printps.h"
#include "pdf/tbfont.h"
#include "rptc.h"
#include "text/errorfile.h"
#include "text/sj2uni.h"
#include "text/textcodes.h"

namespace rpt::device {
namespace {

constexpr std::size_t kLineRead = 499;  // bytes of a configuration line taken per read
constexpr long kMetricsInMemory = 8L << 20;  // a double-byte metrics file with four styles is 512 KiB

// Truncates a product toward zero, saturating where a garbage metrics value would leave int range.
std::int32_t truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Reads the configuration file line by line, converted to Shift-JIS, comment lines left out.
// `visit` returns true to stop.
template <typename Visit>
bool forEachConfigLine(std::FILE* f, int charCode, Visit&& visit) {
    char raw[kLineRead + 1];
    while (std::fgets(raw, sizeof raw, f)) {
        std::string line = raw;
        if (charCode == 1) {
            line = text::eucToShiftJis(line);
        } else if (charCode == 2) {
            line = text::utf8ToShiftJis(line);
        }
        if (!line.empty() && line[0] == '#') continue;
        for (int i = 0; i < 2 && !line.empty() && (line.back() == '\r' || line.back() == '\n'); ++i) line.pop_back();
        if (visit(line)) return true;
    }
    return false;
}

std::string word(const std::string& line, int n) {
    std::string out;
    getWord(n, 0, static_cast<int>(line.size()), line, out);
    return out;
}

// The first words of the configuration file's lines, kept per job and read again only when the
// file changes (its size, time or identity). Fonts are chosen many times a page: the file is
// looked at once a page, so a change to it is seen from the next page on. Null when the file
// cannot be read.
const std::vector<ConfigLineWords>* configurationLines(DeviceState& d) {
    auto& cache = d.configCache;
    const bool sameSetting = cache.valid && cache.path == d.configPath && cache.charCode == d.charCode;
    if (sameSetting && cache.checkedThisPage) return &cache.lines;
    const std::optional<FileIdentity> identity =
        d.configPath.empty() ? std::nullopt : fileIdentity(text::fileNameToUtf8(d.configPath));
    if (!identity) return nullptr;
    if (sameSetting && cache.identity == *identity) {
        cache.checkedThisPage = true;
        return &cache.lines;
    }
    std::FILE* f = text::fopenutf8(d.configPath.c_str(), "r");
    if (!f) return nullptr;
    cache = {};
    forEachConfigLine(f, d.charCode, [&](const std::string& line) {
        ConfigLineWords& words = cache.lines.emplace_back();
        for (std::size_t n = 0; n < words.size(); ++n) words[n] = word(line, static_cast<int>(n));
        return false;
    });
    std::fclose(f);
    cache.valid = true;
    cache.path = d.configPath;
    cache.identity = *identity;
    cache.charCode = d.charCode;
    cache.checkedThisPage = true;
    return &cache.lines;
}


void builtInMetrics(FontInfoHeader& h) {
    std::memset(&h, 0, sizeof h);
    h.cellHeight = 16000;
    h.advance[0][0] = h.advance[1][0] = 8000;
    h.advance[2][0] = h.advance[3][0] = 8002;
    h.advance[0][1] = h.advance[1][1] = 16000;
    h.advance[2][1] = h.advance[3][1] = 16002;
    h.italicOwn = 0;
    h.boldOwn = 1;
    h.boldItalicOwn = 1;
    h.singleByteCount = 254;
    h.doubleByteCount = 8883;
    h.proportional = 0;
    h.doubleByte = 1;
}

std::string joinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool canOpen(const std::string& sjisPath) {
    std::FILE* f = text::fopenutf8(sjisPath.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool isHalfWidth(char16_t u) { return (u >= 1 && u <= 127) || (u >= 0xFF61 && u <= 0xFF9F); }

int styleColumn(int style) { return style < 0 || style > 3 ? 0 : style; }

std::int32_t scaled(unsigned advance, int size) { return truncToInt(advance * (size / 50.0 / 10.0)); }

}  // namespace

void writeError(DeviceState& d, const std::string& message) { text::g_subWriteError(d.errorFile, d.charCode, message); }

void m_subInitFontInfo(DeviceState& d) {
    builtInMetrics(d.metrics);
    d.metricsBytes = nullptr;
}

int g_intfunReadFontInfo(DeviceState& d) {
    std::FILE* f = text::fopenutf8(d.configPath.c_str(), "r");
    if (!f) {
        writeError(d, "Error : config file is not found. " + d.configPath);
        return -1002;
    }
    int result = 0;
    forEachConfigLine(f, d.charCode, [&](const std::string& line) {
        if (line.empty()) return false;
        std::string key;
        getLowWord(0, 0, static_cast<int>(line.size()), line, key);
        std::string value = word(line, 1);
        int item = 0;
        if (key == "formpath") item = TB_SETSTRING_FORM_FOLDER;
        else if (key == "imagepath") item = TB_SETSTRING_IMAGE_FOLDER;
        else if (key == "fontinfopath") item = TB_SETSTRING_FONT_METRICS_FOLDER;
        else if (key == "ttfontpath") item = TB_SETSTRING_TRUETYPE_FOLDER;
        else return false;  // font lines are read when a font is chosen
        const bool fontFolder = item == TB_SETSTRING_FONT_METRICS_FOLDER || item == TB_SETSTRING_TRUETYPE_FOLDER;
        if (fontFolder && (value.empty() || value.back() != '/')) value += '/';
        result = d.applySetting ? d.applySetting(item, value.c_str()) : 0;
        return result != 0;
    });
    std::fclose(f);
    return result;
}

int g_intfunGetFontInfo(DeviceState& d, const std::string& face, std::string& metricsFile, std::string& family,
                        std::string& trueTypeFile) {
    const std::vector<ConfigLineWords>* lines = configurationLines(d);
    if (!lines) {
        writeError(d, "Error : SubFontFile is not defined.");
        return -2;
    }
    // The first line whose first word is `key` (-1: none), looked up once per version of the file.
    auto lineOf = [&d, lines](const std::string& key) {
        auto& known = d.configCache.faceLines;
        auto it = known.find(key);
        if (it == known.end()) {
            long index = -1;
            for (std::size_t i = 0; i < lines->size() && index < 0; ++i)
                if ((*lines)[i][0] == key) index = static_cast<long>(i);
            it = known.emplace(key, index).first;
        }
        return it->second;
    };
    long line = lineOf(face);
    if (line >= 0) {
        const ConfigLineWords& found = (*lines)[static_cast<std::size_t>(line)];
        metricsFile = found[1];
        family = found[2];
        trueTypeFile = found[3];
        if (family.empty() || metricsFile.empty()) {
            writeError(d, "Error : Font " + face + " : SubFontName is not defined.");
            return -3;
        }
        auto& accepted = d.configCache.embedsAccepted;
        if (auto known = accepted.find(line); known != accepted.end() && known->second == d.trueTypeFolder) return 0;
        if (lower(found[4]) != "embed") return 0;
        const std::string request = family + "," + trueTypeFile;
        const int c = d.applySetting ? d.applySetting(29, request.c_str()) : 0;
        if (c == 0) accepted[line] = d.trueTypeFolder;
        if (c != 0) {
            writeError(d, "Error : Font Embed Error FontFileName= " + d.trueTypeFolder + trueTypeFile +
                              " FontFamily=" + family + " :" + std::to_string(c));
            writeError(d, "Error : Font Embed Error FontFileName= " + trueTypeFile + " FontFamily=" + family + " :" +
                              std::to_string(c));
            return c;
        }
        return 0;
    }
    // Either spelling of the fallback counts; the line that comes first wins.
    const long upper = lineOf("DEFAULT"), lowerCase = lineOf("default");
    line = upper < 0 ? lowerCase : lowerCase < 0 ? upper : std::min(upper, lowerCase);
    if (line < 0) {
        writeError(d, "Error : Font " + face + " is not defined.");
        return -4;
    }
    const ConfigLineWords& found = (*lines)[static_cast<std::size_t>(line)];
    metricsFile = found[1];
    family = found[2];
    trueTypeFile.clear();  // a fallback never brings its TrueType file
    if (family.empty() || metricsFile.empty()) return -3;
    writeError(d, "Error : Font " + face + " : SubFontName is not defined.Use default font.");
    return 0;
}

int g_intfunOpenFontInfo(DeviceState& d, const std::string& path, std::FILE** file, FontInfoHeader* header) {
    d.metricsBytes = nullptr;
    // A metrics file the job has read already is taken from memory.
    if (auto cached = d.metricsCache.find(path); cached != d.metricsCache.end() && cached->second.size() >= sizeof *header) {
        std::memcpy(header, cached->second.data(), sizeof *header);
        *file = nullptr;
        d.metricsBytes = &cached->second;
        return 0;
    }
    *file = text::fopenutf8(path.c_str(), "rb");
    if (!*file) return -1;
    FontInfoHeader h{};
    if (std::fread(&h, 1, sizeof h, *file) != sizeof h) {
        // A file too short for its header is no metrics file.
        std::fclose(*file);
        *file = nullptr;
        return -1;
    }
    *header = h;
    // The widths of the file, read once per job; a file too large to keep is read from disk.
    auto cached = d.metricsCache.find(path);
    if (cached == d.metricsCache.end()) {
        std::vector<unsigned char> bytes;
        if (std::fseek(*file, 0, SEEK_END) == 0) {
            const long size = std::ftell(*file);
            if (size >= 0 && size <= kMetricsInMemory) {
                bytes.resize(static_cast<std::size_t>(size));
                std::rewind(*file);
                if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), *file) != bytes.size()) bytes.clear();
            }
        }
        if (!bytes.empty()) cached = d.metricsCache.emplace(path, std::move(bytes)).first;
    }
    if (cached != d.metricsCache.end()) d.metricsBytes = &cached->second;
    return 0;
}

int g_intfunCloseFontInfo(std::FILE** file) {
    if (file && *file) {
        std::fclose(*file);
        *file = nullptr;
    }
    return 0;
}

int searchFileSub(const std::string& folder, const std::string& name, std::string& out) {
    // Depth-first over the folder. Each folder is entered once (by device and inode), so links
    // back into the tree cost nothing; a linked folder is followed only when it lies inside the
    // tree, and no other file system (/proc under "/", say) is entered.
    struct Walker {
        const std::string& name;
        std::string& out;
        std::string root;  // the tree's real path, ending in '/'
        dev_t device = 0;
        std::set<std::pair<dev_t, ino_t>> entered;

        bool inside(const std::string& path) const {
            char* real = ::realpath(text::fileNameToUtf8(path).c_str(), nullptr);
            if (!real) return false;
            const bool ok = (std::string(real) + '/').compare(0, root.size(), root) == 0;
            std::free(real);
            return ok;
        }
        bool walk(const std::string& dir, const struct stat& self, int depth) {
            if (depth > 64 || self.st_dev != device || !entered.emplace(self.st_dev, self.st_ino).second) return false;
            DIR* dp = opendir(text::fileNameToUtf8(dir).c_str());
            if (!dp) return false;
            bool found = false;
            while (!found) {
                dirent* e = readdir(dp);
                if (!e) break;
                if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
                const std::string path = dir + "/" + e->d_name;
                struct stat link {}, st {};
                if (lstat(text::fileNameToUtf8(path).c_str(), &link) != 0) continue;
                if (stat(text::fileNameToUtf8(path).c_str(), &st) != 0) continue;
                if (S_ISDIR(st.st_mode)) {
                    if (!S_ISLNK(link.st_mode) || inside(path)) found = walk(path, st, depth + 1);
                } else if (name == e->d_name) {
                    out = path;
                    found = true;
                }
            }
            closedir(dp);
            return found;
        }
    } walker{name, out, {}, 0, {}};
    if (folder.empty()) return 0;
    struct stat top {};
    if (stat(text::fileNameToUtf8(folder).c_str(), &top) != 0 || !S_ISDIR(top.st_mode)) return 0;
    char* real = ::realpath(text::fileNameToUtf8(folder).c_str(), nullptr);
    if (!real) return 0;
    walker.root = real;
    std::free(real);
    if (walker.root.empty() || walker.root.back() != '/') walker.root += '/';
    walker.device = top.st_dev;
    return walker.walk(folder, top, 0) ? 1 : 0;
}

namespace {

// The TrueType file's path under the job's TrueType folder, or the folder and name joined when
// the folder does not hold it; looked up once per job.
void reportMetricsMismatch(DeviceState& d, const std::string& metricsPath, const std::string& fontPath);

const std::string& findTrueTypeFile(DeviceState& d, const std::string& name) {
    const std::string key = d.trueTypeFolder + '\n' + name;
    auto it = d.trueTypePaths.find(key);
    if (it == d.trueTypePaths.end()) {
        std::string path;
        if (!searchFileSub(d.trueTypeFolder, name, path)) path = d.trueTypeFolder + name;
        it = d.trueTypePaths.emplace(key, std::move(path)).first;
    }
    return it->second;
}

}  // namespace

int g_intfunCreateFont(DeviceState& d, int height, int width, int escapement, int, int weight, int italic, int, int,
                       int, int, int, int, int, const char* faceText, int pitch, int size) {
    const std::string face = faceText ? faceText : "";
    d.requestedFace = face;
    // The PostScript device sets "@" faces upright and turns their escapement instead.
    if (d.deviceKind == kDevicePostScript && !face.empty() && face[0] == '@') {
        escapement -= 2700;
        if (escapement < 0) escapement += 3600;
    }
    if (d.known.font && d.fontHeight == height && d.fontWidth == width && d.escapement == escapement &&
        d.weight == weight && d.italic == italic && d.size == size && d.pitch == pitch && d.faceName == face)
        return 0;
    const bool bold = weight != 400;
    d.styleIndex = italic ? (bold ? 3 : 1) : (bold ? 2 : 0);
    g_intfunCloseFontInfo(&d.metricsFile);
    d.metricsBytes = nullptr;

    std::string metricsName, family, trueType;
    if (g_intfunGetFontInfo(d, face, metricsName, family, trueType) != 0) {
        builtInMetrics(d.metrics);
        return -1;  // the cache stays, so the request is tried again next time
    }
    d.familyName = family;
    d.trueTypeFile = trueType;
    d.verticalFace = !face.empty() && face[0] == '@';
    d.fontHeight = height;
    d.fontWidth = width;
    d.escapement = escapement;
    d.weight = weight;
    d.italic = italic;
    d.size = size;
    d.pitch = pitch;
    d.faceName = face;
    d.known.font = true;

    const std::string joined = joinFolder(d.fontInfoFolder, metricsName);
    if (g_intfunOpenFontInfo(d, joined, &d.metricsFile, &d.metrics) != 0 &&
        g_intfunOpenFontInfo(d, metricsName, &d.metricsFile, &d.metrics) != 0) {
        builtInMetrics(d.metrics);
        writeError(d, "Error : Font Info File " + joined + " Open Error.");
        writeError(d, "Error : Font Info File " + metricsName + " Open Error.");
        return -2;
    }
    if (!d.docOpen) return 0;
    if (d.deviceKind == kDevicePostScript)
        return g_intfunPsCreateFont(d, height, width, escapement, weight, italic, family, pitch);
    if (d.deviceKind != kDevicePdf || !d.writer) return 0;

    if ((escapement == 900 || escapement == 2700) && pitch > 0) {
        pitch = 10000 / pitch;
        if (pitch > 0) size = size * 100 / pitch;
    }
    static const char kMsP[] = "\x82\x6C\x82\x72\x20\x82\x6F";  // the proportional designer faces
    if (d.metrics.proportional == 1 && face.compare(0, 7, kMsP) == 0) {
        const int delta = pitch * 17 / 100;
        pitch += (escapement == 900 || escapement == 2700) ? -delta : delta;
    }
    if (trueType.empty()) return -1;

    const std::string path = findTrueTypeFile(d, trueType);
    // A file is tried once per job: what opened is taken again, and a path that did not open
    // (the folder joined with a full path, for one) is not tried at every font change.
    auto readable = [&d](const std::string& file) {
        if (auto known = d.fontFileReadable.find(file); known != d.fontFileReadable.end()) return known->second;
        const bool ok = canOpen(file);
        d.fontFileReadable.emplace(file, ok);
        return ok;
    };
    std::string usable = path;
    if (!readable(usable)) {
        usable = trueType;
        if (!readable(usable)) {
            d.failingFont = family.substr(0, 257);
            writeError(d, "Error : Font File " + path + " Open Error.");
            writeError(d, "Error : Font File " + family + " Open Error.");
            return -124;
        }
    }
    if (selectPdfFont(d, family, usable, size, italic, bold ? 1 : 0, pitch, escapement / 10) != 0) {
        d.failingFont = family.substr(0, 257);
        return -124;
    }
    reportMetricsMismatch(d, d.metricsBytes ? joined : metricsName, usable);
    return 0;
}

namespace {

// The advance of one unit from the header and, for a proportional font, the two bytes that
// readAt(offset, out) fetches from the body; the full-width regular advance when they cannot be read.
template <typename ReadAt>
unsigned advanceFor(char16_t u, int style, const FontInfoHeader& h, ReadAt&& readAt) {
    const bool half = isHalfWidth(u);
    const int s = styleColumn(style);
    if (h.proportional != 1) return static_cast<unsigned>(h.advance[s][half ? 0 : 1]);
    const unsigned fullRegular = static_cast<unsigned>(h.advance[0][1]);
    const int italicOwn = h.italicOwn == 1, boldOwn = h.boldOwn == 1, boldItalicOwn = h.boldItalicOwn == 1;
    int v = 0;
    switch (s) {
        case 1: v = italicOwn ? 1 : 0; break;
        case 2: v = !boldOwn ? 0 : (italicOwn ? 2 : 1); break;
        case 3: v = !boldItalicOwn ? 0 : boldOwn + italicOwn + 1; break;
        default: v = 0;
    }
    const int f = 1 + italicOwn + boldOwn + boldItalicOwn;
    long index = -1;
    if (h.doubleByte == 1) {
        index = static_cast<long>(u) - 1;
    } else if (u >= 1 && u <= 127) {
        index = u - 1;
    } else if (u >= 0xFF61 && u <= 0xFF9F) {
        index = 127 + (u - 0xFF61);
    }
    if (index < 0) return fullRegular;
    unsigned char bytes[2];
    if (!readAt(96 + 2 * (f * index + v), bytes)) return fullRegular;
    return static_cast<unsigned>(bytes[0] | (bytes[1] << 8));
}

// The advance of one unit in the job's current font: from the metrics in memory when the job
// holds them, else from the open file.
unsigned metricsAdvance(DeviceState& d, char16_t u) {
    if (const std::vector<unsigned char>* body = d.metricsBytes) {
        return advanceFor(u, d.styleIndex, d.metrics, [body](long offset, unsigned char* out) {
            if (offset < 0 || static_cast<std::size_t>(offset) + 2 > body->size()) return false;
            out[0] = (*body)[static_cast<std::size_t>(offset)];
            out[1] = (*body)[static_cast<std::size_t>(offset) + 1];
            return true;
        });
    }
    return g_intfunGetFontSizeW(&u, d.styleIndex, &d.metricsFile, d.metrics);
}

// A metrics file made for another face lays text out with widths other than those of the glyphs
// the PDF draws: the job says so once for each pair of files. The layout reads a file's advances
// as units of a 16,000-unit em whatever cell its header names, so the glyphs' advances are taken
// in the same unit. The sample holds digits, narrow and wide letters, punctuation and full-width
// characters; a width may differ by the rounding of the file's units and a thousandth of the em.
void reportMetricsMismatch(DeviceState& d, const std::string& metricsPath, const std::string& fontPath) {
    const pdf::TrueTypeFace* face = pdf::PdfLib_SelectedFace(d.writer);
    if (!face) return;
    // Fonts change many times a page: a pair met before is known by its face and metrics in memory,
    // without building its key.
    if (d.metricsBytes && !d.metricsFacesChecked.emplace(face, d.metricsBytes).second) return;
    if (!d.metricsChecked.insert(metricsPath + '\n' + fontPath).second) return;
    static constexpr char16_t kSample[] = u"0123456789AMWaimw.,-/\u3042\u4E00\uFF10";
    for (char16_t u : std::u16string_view(kSample)) {
        const int glyph = face->glyphFor(u);
        if (glyph < 0) continue;
        const long drawn = cellAdvance(*face, glyph);
        const long laidOut = static_cast<long>(metricsAdvance(d, u));
        if (std::labs(laidOut - drawn) > 1 + kMetricsCell / 1000) {
            writeError(d, "Error : Font Info File " + metricsPath + " does not match Font File " + fontPath + ".");
            return;
        }
    }
}

// The job's advance table for the current font, taking over the oldest table for a font not met
// before; null when the metrics are read from disk (nothing is kept).
DeviceState::AdvanceTable* advanceCache(DeviceState& d) {
    if (!d.metricsBytes) return nullptr;
    auto& cache = d.advanceCache;
    auto matches = [&d](const DeviceState::AdvanceTable& t) {
        return t.metrics == d.metricsBytes && t.style == d.styleIndex && t.size == d.size;
    };
    if (matches(cache.tables[cache.current])) return &cache.tables[cache.current];
    for (std::size_t i = 0; i < cache.tables.size(); ++i)
        if (matches(cache.tables[i])) {
            cache.current = i;
            return &cache.tables[i];
        }
    cache.current = cache.next;
    cache.next = (cache.next + 1) % cache.tables.size();
    DeviceState::AdvanceTable& t = cache.tables[cache.current];
    t.metrics = d.metricsBytes;
    t.style = d.styleIndex;
    t.size = d.size;
    t.cellHeight = truncToInt(d.metrics.cellHeight * (d.size / 50.0 / 10.0));
    for (auto* pages : {&t.units, &t.sjis})
        for (auto& page : pages->pages)
            if (page) page->fill(-1);
    return &t;
}

// The scaled advance of one unit, from the font's table when there is one.
std::int32_t unitAdvance(DeviceState& d, DeviceState::AdvanceTable* table, char16_t u) {
    if (!table) return scaled(metricsAdvance(d, u), d.size);
    std::int32_t& known = table->units.at(u);
    if (known < 0) known = scaled(metricsAdvance(d, u), d.size);
    return known;
}

// The scaled advance of one Shift-JIS character of n bytes (1 or 2).
std::int32_t sjisAdvance(DeviceState& d, DeviceState::AdvanceTable* table, const char* sjis, int n) {
    if (!table) return scaled(metricsAdvance(d, text::sjisShownUnit(sjis, n)), d.size);
    const auto lead = static_cast<unsigned char>(sjis[0]);
    const auto code = static_cast<std::uint16_t>(n == 2 ? lead << 8 | static_cast<unsigned char>(sjis[1]) : lead);
    std::int32_t& known = table->sjis.at(code);
    if (known < 0) known = scaled(metricsAdvance(d, text::sjisShownUnit(sjis, n)), d.size);
    return known;
}

// The height of any non-empty text in the current font.
std::int32_t cellHeightNow(DeviceState& d, const DeviceState::AdvanceTable* table) {
    return table ? table->cellHeight : truncToInt(d.metrics.cellHeight * (d.size / 50.0 / 10.0));
}

}  // namespace

unsigned g_intfunGetFontSizeW(const char16_t* unit, int style, std::FILE** file, const FontInfoHeader& h) {
    return advanceFor(*unit, style, h, [file](long offset, unsigned char* out) {
        return file && *file && std::fseek(*file, offset, SEEK_SET) == 0 && std::fread(out, 1, 2, *file) == 2;
    });
}

unsigned g_intfunGetFontSize(const char* sjis, int bytes, int style, std::FILE** file, const FontInfoHeader& h) {
    const char16_t unit = text::sjisShownUnit(sjis, bytes);
    return g_intfunGetFontSizeW(&unit, style, file, h);
}

int g_intfunGetTextExtentPoint32(DeviceState& d, const char* sjis, int bytes, TextSize* size) {
    DeviceState::AdvanceTable* table = bytes > 0 ? advanceCache(d) : nullptr;
    int64_t sum = 0;
    for (int i = 0; i < bytes && sjis[i];) {
        const int n = (text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < bytes) ? 2 : 1;
        sum += sjisAdvance(d, table, sjis + i, n);
        i += n;
    }
    size->cx = bytes > 0 ? static_cast<std::int32_t>(sum * d.pitch / 100) : 0;
    size->cy = bytes > 0 ? cellHeightNow(d, table) : 0;
    return 0;
}

int g_intfunGetTextExtentPoint32W(DeviceState& d, const char16_t* units, int count, TextSize* size) {
    DeviceState::AdvanceTable* table = count > 0 ? advanceCache(d) : nullptr;
    int64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += unitAdvance(d, table, units[i]);
    size->cx = count > 0 ? static_cast<std::int32_t>(sum * d.pitch / 100) : 0;
    size->cy = count > 0 ? cellHeightNow(d, table) : 0;
    return 0;
}

int g_intfunGetTextExtentPoint32Dpi(DeviceState& d, int dpi, const char* sjis, int bytes, TextSize* size) {
    TextSize s;
    g_intfunGetTextExtentPoint32(d, sjis, bytes, &s);
    size->cx = static_cast<std::int32_t>(int64_t{s.cx} * dpi / 23040);
    size->cy = static_cast<std::int32_t>(int64_t{s.cy} * dpi / 23040);
    return 0;
}

int g_intfunGetFontWidth(DeviceState& d, int dpi, const char* sjis) {
    const int n = text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(sjis[0])) && sjis[1] ? 2 : 1;
    const std::int32_t a = scaled(metricsAdvance(d, text::sjisShownUnit(sjis, n)), d.size);
    return static_cast<int>(int64_t{a} * dpi / 23040);
}

}  // namespace rpt::device
