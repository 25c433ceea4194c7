// Recording DCs: each call made on one is kept with its arguments, objects by value and pixels in
// a temporary file, and can be read back as text or played onto another DC at an offset.
#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>

#include "gdi_recording.h"
#include "platform/services.h"

namespace rpt::platform::gdi {

using namespace detail;

namespace detail {

namespace {

// Bytes put aside for later: in an unnamed temporary file, so that the pixels of a long recording
// do not stay in memory; in memory only when no such file can be made.
class ByteStore {
public:
    ByteStore() = default;
    // The destructor closes the descriptor, so a copy would lead to the same descriptor being
    // closed twice.
    ByteStore(const ByteStore&) = delete;
    ByteStore& operator=(const ByteStore&) = delete;
    ~ByteStore() {
        if (fd_ >= 0) ::close(fd_);
    }

    // The offset the bytes were put at; nullopt when they could not be kept.
    std::optional<std::uint64_t> put(const std::uint8_t* data, std::size_t size) {
        // The file is made on the first put, so a recording without pixels never opens one.
        open();
        const std::uint64_t at = end_;
        if (fd_ < 0) {
            memory_.insert(memory_.end(), data, data + size);
        } else {
            // pwrite may take only part of the bytes, so the loop goes on from where it stopped.
            // On failure end_ has not moved, and the next put writes over the partial data.
            for (std::size_t done = 0; done < size;) {
                const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(at + done));
                if (n <= 0) return std::nullopt;
                done += static_cast<std::size_t>(n);
            }
        }
        end_ += size;
        return at;
    }

    bool get(std::uint64_t at, std::uint8_t* out, std::size_t size) const {
        // Compares by subtraction so that a large offset and size cannot wrap around. With end_ at
        // 100, a read of 20 bytes at 90 is refused because only 10 are left.
        if (at > end_ || size > end_ - at) return false;
        if (fd_ < 0) {
            std::copy_n(memory_.begin() + static_cast<std::ptrdiff_t>(at), size, out);
            return true;
        }
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(at + done));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    // Tries once only. opened_ is set before the attempt, so after a failure the store stays in
    // memory for good and offsets never refer to a mixture of file and memory.
    void open() {
        if (opened_) return;
        opened_ = true;
        const char* dir = std::getenv("TMPDIR");
        if (!dir || !*dir) dir = "/tmp";
        // O_TMPFILE gives a file without a name, which the system frees when the descriptor is
        // closed. A result of -1 selects the memory store.
        fd_ = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }

    bool opened_ = false;
    int fd_ = -1;
    // Where the next put begins; it moves on only after a put has succeeded in full.
    std::uint64_t end_ = 0;
    std::vector<std::uint8_t> memory_;
};

}  // namespace

// Everything one recording DC has gathered: the calls in the order they were made, copies of the
// objects they use, and the pixels. Calls refer to objects by index and to pixels by offset and
// size, so objects are only ever appended and stored bytes are not moved.
struct Recording {
    struct Call {
        RecOp op;
        std::uint32_t rop = 0;
        // Plain numbers whose meaning goes by position and depends on op. The recording functions
        // set the layout, and describe and the play functions read it back, so a change to one
        // needs the same change in the others.
        std::vector<int> args;
        std::string bytes;       // TextOutA
        std::u16string text;     // TextOutW
        int object = -1;         // SelectObject, FillRect: the kept copy
        std::uint64_t at = 0;    // BitBlt, PlgBlt, StretchDIBits: where the pixels are kept
        std::size_t size = 0;
        bool kept = false;       // BitBlt: whether pixels were kept (not for BLACKNESS and the like)
    };

    // The handles made for playing live in the process-wide table, which this struct does not own,
    // so they have to be taken out by hand. The copies in objects and the store free themselves.
    ~Recording() {
        for (Handle h : played)
            if (h) remove(h);
    }

    std::vector<Call> calls;
    std::vector<std::unique_ptr<Object>> objects;      // copies of the objects selected
    std::unordered_map<std::uint64_t, int> bySerial;  // object serial -> copy
    // Runs parallel to objects; 0 marks a copy that has no handle yet.
    std::vector<Handle> played;                       // the copies' handles, made when first played
    ByteStore store;
    // The size of the reference surface, reported by recordingSize.
    Size size;
};

// Defined here because the header only declares Recording, and deleting it needs the full type.
void RecordingDeleter::operator()(Recording* r) const { delete r; }

namespace {

// The reference points into the calls vector and holds only until the next push, so callers fill
// in the remaining fields straight away.
Recording::Call& push(Dc& dc, RecOp op, std::initializer_list<int> args = {}) {
    Recording::Call& c = dc.recording->calls.emplace_back();
    c.op = op;
    c.args.assign(args.begin(), args.end());
    return c;
}

// Copies an object the first time it is met and returns the same index from then on. The serial
// number is the key because it is unique for the life of the process: a pen selected a hundred
// times is copied once, and deleting the original does not touch the recording.
int keepObject(Recording& r, const Object& object) {
    if (const auto it = r.bySerial.find(object.serial); it != r.bySerial.end()) return it->second;
    const int index = static_cast<int>(r.objects.size());
    r.objects.push_back(cloneObject(object));
    r.bySerial.emplace(object.serial, index);
    return index;
}

}  // namespace

// Copies by the object's kind, which must match its real type for the casts to hold. Kinds not
// listed, such as bitmaps and DCs, give nullptr.
std::unique_ptr<Object> cloneObject(const Object& o) {
    std::unique_ptr<Object> copy;
    switch (o.kind) {
        case kObjectPen: copy = std::make_unique<Pen>(static_cast<const Pen&>(o)); break;
        case kObjectBrush: copy = std::make_unique<Brush>(static_cast<const Brush&>(o)); break;
        case kObjectFont: copy = std::make_unique<Font>(static_cast<const Font&>(o)); break;
        case kObjectRegion: copy = std::make_unique<Region>(static_cast<const Region&>(o)); break;
        default: return nullptr;
    }
    // The copy is not selected into any DC, whatever the original's count was.
    copy->selectCount = 0;
    return copy;
}

bool recordCall(Dc& dc, RecOp op, std::initializer_list<int> args, std::uint32_t rop) {
    push(dc, op, args).rop = rop;
    return true;
}

bool recordPoints(Dc& dc, RecOp op, std::span<const Point> points) {
    Recording::Call& c = push(dc, op);
    c.args.reserve(points.size() * 2);
    // Stores x and y in turn, the layout that shifted reads back in pairs.
    for (const Point& p : points) c.args.insert(c.args.end(), {p.x, p.y});
    return true;
}

// The first argument tells whether there is a clip: 1 is followed by the four edges, and 0 stands
// alone for no clip. The DC's clip must already hold the new value when this is called.
bool recordClip(Dc& dc) {
    if (dc.clip) push(dc, RecOp::SelectClip, {1, dc.clip->left, dc.clip->top, dc.clip->right, dc.clip->bottom});
    else push(dc, RecOp::SelectClip, {0});
    return true;
}

bool recordSelect(Dc& dc, const Object& object) {
    // Other kinds, such as bitmaps and regions, are refused and leave no call behind.
    if (object.kind != kObjectPen && object.kind != kObjectBrush && object.kind != kObjectFont) return false;
    push(dc, RecOp::SelectObject).object = keepObject(*dc.recording, object);
    return true;
}

// The brush is kept by value like a selected one, but the call carries its index itself and the
// DC's own brush is left alone.
bool recordFillRect(Dc& dc, const Rect& rect, const Object& brush) {
    push(dc, RecOp::FillRect, {rect.left, rect.top, rect.right, rect.bottom}).object = keepObject(*dc.recording, brush);
    return true;
}

bool recordText(Dc& dc, int x, int y, std::string_view sjis) {
    push(dc, RecOp::TextOutA, {x, y}).bytes.assign(sjis);
    return true;
}

bool recordText(Dc& dc, int x, int y, std::u16string_view text) {
    push(dc, RecOp::TextOutW, {x, y}).text.assign(text);
    return true;
}

bool recordPixels(Dc& dc, RecOp op, std::initializer_list<int> args, const QImage& piece, std::uint32_t rop) {
    // Only 32-bit pictures are taken, since keptRows later finds a row by counting four bytes for
    // each pixel.
    if (piece.isNull() || piece.depth() != 32) return false;
    const auto size = static_cast<std::size_t>(piece.sizeInBytes());
    // The pixels are stored before the call is pushed, so a failed write leaves no call without
    // its data. The caller must pass six arguments: the piece's size is appended after them, and
    // the play functions read it at positions 6 and 7.
    const auto at = dc.recording->store.put(piece.constBits(), size);
    if (!at) return false;
    Recording::Call& c = push(dc, op, args);
    c.rop = rop;
    c.at = *at;
    c.size = size;
    c.kept = true;
    // The piece's own size closes the arguments.
    c.args.insert(c.args.end(), {piece.width(), piece.height()});
    return true;
}

bool recordDib(Dc& dc, std::initializer_list<int> args, std::span<const std::uint8_t> dib, std::uint32_t rop) {
    // The bitmap's bytes are kept as they came, without being read, and playStretch hands them
    // back whole. Here too the call is pushed only once the bytes are stored.
    const auto at = dc.recording->store.put(dib.data(), dib.size());
    if (!at) return false;
    Recording::Call& c = push(dc, RecOp::StretchDIBits, args);
    c.rop = rop;
    c.at = *at;
    c.size = dib.size();
    c.kept = true;
    return true;
}

Size recordingSize(const Dc& dc) { return dc.recording ? dc.recording->size : Size{}; }

}  // namespace detail

// --- Making and reading recordings ---------------------------------------------------------

Handle createRecordingDC(Handle reference) {
    // These values stand when there is neither a reference DC nor a screen; the size then stays at
    // its default.
    int dpiX = 96, dpiY = 96;
    Size size;
    if (reference != 0) {
        const Dc* ref = dcOf(reference);
        if (!ref) return 0;
        dpiX = ref->dpiX;
        dpiY = ref->dpiY;
        // A recording DC has no surface to measure, so a recording made from another recording
        // takes over the size that one holds.
        if (const QPaintDevice* d = deviceOf(*ref)) size = {d->width(), d->height()};
        else if (ref->recording) size = ref->recording->size;
    } else if (QGuiApplication::primaryScreen()) {
        const Resolution r = services().screenResolution();
        dpiX = r.x;
        dpiY = r.y;
    }
    auto dc = std::make_unique<Dc>();
    dc->dpiX = dpiX;
    dc->dpiY = dpiY;
    // add takes ownership of the DC, so this plain pointer is kept to reach it afterwards.
    Dc* raw = dc.get();
    const Handle h = add(std::move(dc));
    if (!h) return 0;
    for (int stock : {kBlackPen, kWhiteBrush, kSystemFont}) selectObject(h, getStockObject(stock));
    // Recording starts after the DC's own defaults are in place.
    raw->recording.reset(new Recording);
    raw->recording->size = size;
    return h;
}

namespace {

const char* opName(RecOp op) {
    // Indexed by the operation's value, so the order must match RecOp: a new operation needs its
    // name at the same place in this list.
    static constexpr const char* kNames[] = {
        "setROP2", "setBkMode", "setBkColor", "setTextColor", "setMapMode", "setArcDirection", "setStretchBltMode",
        "setBrushOrg", "selectClipRgn", "selectObject", "moveTo", "lineTo", "rectangle", "ellipse", "polygon",
        "polyline", "arc", "arcTo", "pie", "chord", "polyBezier", "polyBezierTo", "beginPath", "endPath",
        "strokeAndFillPath", "fillRect", "invertRect", "textOutA", "textOutW", "bitBlt", "stretchDIBits", "plgBlt",
        "startPage", "endPage", "setPolyFillMode",
    };
    return kNames[static_cast<int>(op)];
}

std::string hex(std::uint32_t v, int digits) {
    char buf[16];
    // digits is the least width, padded with zeros: 255 with 6 digits gives 0x0000FF. A 32-bit
    // value takes at most 8 digits, so with the prefix and the end mark it fits the buffer.
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    return buf;
}

std::string joined(std::span<const int> v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

std::string describeObject(const Object& o) {
    switch (o.kind) {
        case kObjectPen: {
            const auto& p = static_cast<const Pen&>(o);
            return std::string("pen ") + std::to_string(p.style) + "," + std::to_string(p.width) + "," + hex(p.color, 6) +
                   (p.geometric ? " geometric" : "");
        }
        case kObjectBrush: {
            const auto& b = static_cast<const Brush&>(o);
            switch (b.type) {
                case Brush::Solid: return "brush solid " + hex(b.color, 6);
                case Brush::Hatch: return "brush hatch " + std::to_string(b.hatch) + "," + hex(b.color, 6);
                case Brush::Null: return "brush null";
                case Brush::Pattern: case Brush::MonoPattern:
                    // The size comes from the source when there is one, because such a brush may
                    // not have its picture made yet and an empty picture would report 0x0.
                    if (b.source)
                        return "brush pattern " + std::to_string(b.source->width()) + "x" + std::to_string(b.source->height());
                    return "brush pattern " + std::to_string(b.pattern.width()) + "x" + std::to_string(b.pattern.height());
            }
            return "brush";
        }
        case kObjectFont: {
            const auto& f = static_cast<const Font&>(o);
            const LogFont& l = f.log;
            return "font " + joined(std::initializer_list<int>{l.height, l.width, l.escapement, l.weight, l.italic}) + " " +
                   std::string(l.faceName);
        }
        default: return "object";
    }
}

// Gives one line of text: the call's name, then its arguments. Operations whose arguments include
// a colour, an object, text or pixels have their own case; the rest are listed as plain numbers.
std::string describe(const Recording& r, const Recording::Call& c) {
    std::string s = opName(c.op);
    std::span<const int> args = c.args;
    switch (c.op) {
        case RecOp::SetBkColor: case RecOp::SetTextColor:
            return s + " " + hex(static_cast<std::uint32_t>(args[0]), 6);
        case RecOp::SelectClip:
            // The leading flag is not printed: 1,0,0,50,20 reads as 0,0,50,20, and a single 0
            // reads as none.
            return s + " " + (args[0] ? joined(args.subspan(1)) : std::string("none"));
        case RecOp::SelectObject:
            return s + " " + describeObject(*r.objects[static_cast<std::size_t>(c.object)]);
        case RecOp::FillRect:
            return s + " " + joined(args) + " " + describeObject(*r.objects[static_cast<std::size_t>(c.object)]);
        case RecOp::TextOutA:
            return s + " " + joined(args) + " " + c.bytes;
        case RecOp::TextOutW: {
            const QString text = QString::fromUtf16(c.text.data(), static_cast<qsizetype>(c.text.size()));
            return s + " " + joined(args) + " " + text.toStdString();
        }
        case RecOp::BitBlt:
            // Only the target rectangle and the raster operation are shown; the later arguments,
            // with the size of the kept piece, are left out.
            return s + " " + joined(args.subspan(0, 4)) + " " + hex(c.rop, 8);
        case RecOp::StretchDIBits:
            return s + " " + joined(args) + " " + hex(c.rop, 8);
        case RecOp::PlgBlt:
            // The first six numbers are the three corner points and the last two the size of the
            // kept piece.
            return s + " " + joined(args.subspan(0, 6)) + " " + std::to_string(args[6]) + "x" + std::to_string(args[7]);
        default:
            return args.empty() ? s : s + " " + joined(args);
    }
}

}  // namespace

std::vector<std::string> recordedCalls(Handle h) {
    std::vector<std::string> out;
    const Dc* dc = dcOf(h);
    // A handle that is no recording DC gives the same empty list as a recording without calls.
    if (!dc || !dc->recording) return out;
    out.reserve(dc->recording->calls.size());
    for (const auto& c : dc->recording->calls) out.push_back(describe(*dc->recording, c));
    return out;
}

// --- Playing ---------------------------------------------------------------------------------

namespace {

// What playing changes in the target DC, put back afterwards.
struct SavedState {
    explicit SavedState(const Dc& dc)
        : pen(dc.pen), brush(dc.brush), font(dc.font), rop2(dc.rop2), bkMode(dc.bkMode), bkColor(dc.bkColor),
          textColor(dc.textColor), arcDirection(dc.arcDirection), polyFillMode(dc.polyFillMode), stretchMode(dc.stretchMode), brushOrg(dc.brushOrg),
          position(dc.position), styleOffset(dc.styleOffset), clip(dc.clip) {}

    void restore(Handle h, Dc& dc) const {
        // The objects go back through selectObject rather than by assignment, since selection is
        // also counted in the objects themselves. A handle that is no longer in the table is
        // passed over.
        for (Handle o : {pen, brush, font})
            if (find(o)) selectObject(h, o);
        dc.rop2 = rop2;
        dc.bkMode = bkMode;
        dc.bkColor = bkColor;
        dc.textColor = textColor;
        dc.arcDirection = arcDirection;
        dc.polyFillMode = polyFillMode;
        dc.stretchMode = stretchMode;
        dc.brushOrg = brushOrg;
        dc.position = position;
        dc.styleOffset = styleOffset;
        dc.clip = clip;
        // The fields above are set directly, so the painter still holds what the last played call
        // gave it; the flags make it take the restored state before the next drawing.
        dc.penDirty = dc.brushDirty = dc.clipDirty = true;
    }

    Handle pen, brush, font;
    int rop2, bkMode;
    ColorRef bkColor, textColor;
    int arcDirection, polyFillMode, stretchMode;
    Point brushOrg, position;
    int styleOffset;
    std::optional<Rect> clip;
};

// Gives the table handle for a kept object, making it on first use and keeping it for later plays.
// A second copy goes into the table because the table owns what it is given, while the recording
// keeps its own.
Handle playedObject(Recording& r, int index) {
    auto i = static_cast<std::size_t>(index);
    // More objects may have been recorded since the last play. If 3 had handles and there are now
    // 5, the list grows to 5 with zeros for the new ones, and the old handles stay.
    if (r.played.size() < r.objects.size()) r.played.resize(r.objects.size(), 0);
    if (!r.played[i]) {
        // When no copy or handle can be made the entry stays 0, and callers leave the call out.
        if (auto copy = cloneObject(*r.objects[i])) r.played[i] = add(std::move(copy));
    }
    return r.played[i];
}

// The part of the target that drawing can reach; everything for a DC without a surface.
QRect reachable(const Dc& dc) {
    const QPaintDevice* d = deviceOf(dc);
    QRect area = d ? QRect(0, 0, d->width(), d->height()) : QRect(QPoint(INT32_MIN / 2, INT32_MIN / 2), QPoint(INT32_MAX / 2, INT32_MAX / 2));
    // A clip's right and bottom edges lie outside it, while QRect counts its last column and row
    // as inside, hence the -1: a clip from 0 to 100 covers columns 0 to 99.
    if (dc.clip) area &= QRect(QPoint(dc.clip->left, dc.clip->top), QPoint(dc.clip->right - 1, dc.clip->bottom - 1));
    return area;
}

// Reads rows [first, last) of a kept 32-bit piece.
std::optional<QImage> keptRows(const Recording& r, const Recording::Call& c, int width, int first, int last,
                               QImage::Format format) {
    // Both formats used here take four bytes a pixel, so rows follow each other without padding
    // and one read fills the picture. For a piece 100 wide, rows 20 to 50 are 12000 bytes,
    // starting 8000 bytes into it.
    QImage piece(width, last - first, format);
    if (piece.isNull()) return std::nullopt;
    // 64 bits wide, so that the products below cannot overflow an int.
    const auto rowBytes = static_cast<std::uint64_t>(width) * 4;
    if (!r.store.get(c.at + rowBytes * static_cast<std::uint64_t>(first), piece.bits(),
                     static_cast<std::size_t>(rowBytes * static_cast<std::uint64_t>(last - first))))
        return std::nullopt;
    return piece;
}

void playBitBlt(Recording& r, const Recording::Call& c, Handle h, Dc& target, int dx, int dy) {
    const auto& a = c.args;
    // Without kept pixels the raster operation needs no source, so the call is made again with
    // only its target rectangle.
    if (!c.kept) {
        bitBlt(h, a[0] + dx, a[1] + dy, a[2], a[3], 0, 0, 0, c.rop);
        return;
    }
    // The size of the kept piece, which may differ from the width and height in the call.
    const int width = a[6], height = a[7];
    const QRect dest(a[0] + dx, a[1] + dy, width, height);
    const QRect shown = dest & reachable(target);
    if (shown.isEmpty()) return;
    // Only the rows that land on the target are read.
    const int first = shown.top() - dest.top(), last = shown.bottom() - dest.top() + 1;
    // For a piece 50 rows high placed at y = -30 on a tall target, first is 30 and last is 50, so
    // 20 rows are read and put down at y = 0. Columns are not trimmed: the rows are read at full
    // width.
    auto piece = keptRows(r, c, width, first, last, QImage::Format_RGB32);
    if (!piece) return;
    const QPoint at(dest.left(), dest.top() + first);
    // A target that is itself recording gets its own copy of the pixels, since its store is
    // separate from this one. The two zeros fill argument places that playing does not read, which
    // keeps the piece's size at positions 6 and 7.
    if (target.recording) recordPixels(target, RecOp::BitBlt, {at.x(), at.y(), width, last - first, 0, 0}, *piece, c.rop);
    else blitImage(target, at, std::move(*piece), c.rop);
}

void playStretch(Recording& r, const Recording::Call& c, Handle h, Dc& target, int dx, int dy) {
    const auto& a = c.args;
    // Widened before the sign is dropped, because the smallest int has no positive counterpart of
    // its own type.
    const long long w = std::llabs(static_cast<long long>(a[2])), ht = std::llabs(static_cast<long long>(a[3]));
    // A negative width or height runs back from the start point, which is itself included. With x
    // = 100 and width -40 the left edge is 61, and the box covers columns 61 to 100.
    const long long left = a[2] < 0 ? a[0] + a[2] + 1 : a[0], top = a[3] < 0 ? a[1] + a[3] + 1 : a[1];
    const QRect dest(static_cast<int>(left + dx), static_cast<int>(top + dy), static_cast<int>(w), static_cast<int>(ht));
    // Tested before the read, so a picture that lands outside the target costs no file access.
    if ((dest & reachable(target)).isEmpty()) return;
    std::vector<std::uint8_t> dib(c.size);
    if (!r.store.get(c.at, dib.data(), dib.size())) return;
    // The sizes keep their signs, so stretchDIBits sees the same mirroring as in the recorded
    // call. Only the target position is moved; the source rectangle in arguments 4 to 7 stays as
    // it was.
    stretchDIBits(h, a[0] + dx, a[1] + dy, a[2], a[3], a[4], a[5], a[6], a[7], dib, c.rop);
}

void playParallelogram(Recording& r, const Recording::Call& c, Dc& target, int dx, int dy) {
    const auto& a = c.args;
    const Point points[3] = {{a[0] + dx, a[1] + dy}, {a[2] + dx, a[3] + dy}, {a[4] + dx, a[5] + dy}};
    const int width = a[6], height = a[7];
    // The fourth corner follows from the other three: (0, 0), (100, 20) and (-10, 50) give (90,
    // 70). The box round all four then runs from -10 to 100 across and from 0 to 70 down.
    const int x4 = points[1].x + points[2].x - points[0].x, y4 = points[1].y + points[2].y - points[0].y;
    const QRect box(QPoint(std::min({points[0].x, points[1].x, points[2].x, x4}), std::min({points[0].y, points[1].y, points[2].y, y4})),
                    QPoint(std::max({points[0].x, points[1].x, points[2].x, x4}), std::max({points[0].y, points[1].y, points[2].y, y4})));
    if ((box & reachable(target)).isEmpty()) return;
    // The whole piece is read, as its rows may lie slanted or turned on the target and so do not
    // match target rows. ARGB32 keeps the alpha that marks masked pixels.
    auto piece = keptRows(r, c, width, 0, height, QImage::Format_ARGB32);
    if (!piece) return;
    if (target.recording) recordPixels(target, RecOp::PlgBlt, {points[0].x, points[0].y, points[1].x, points[1].y, points[2].x, points[2].y}, *piece, 0);
    else drawParallelogram(target, points, *piece);
}

std::vector<Point> shifted(std::span<const int> args, int dx, int dy) {
    // Two numbers make one point, the reverse of recordPoints.
    std::vector<Point> points(args.size() / 2);
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = {args[2 * i] + dx, args[2 * i + 1] + dy};
    return points;
}

// Whether a figure that changes nothing but pixels lies wholly outside what the target shows, so
// that playing it can be left out: its box, grown by the pen's reach, misses the target. Figures
// that move the current position or the dash pattern are always played, as is anything going
// into an open path.
bool figureMisses(const Recording::Call& c, const Dc& target, int dx, int dy) {
    // An open path needs the figure even when it is out of sight, and a recording target may later
    // be played somewhere else.
    if (target.pathOpen || target.recording) return false;
    long long left = 0, top = 0, right = 0, bottom = 0;
    const auto& a = c.args;
    switch (c.op) {
        case RecOp::Rectangle: case RecOp::Ellipse: case RecOp::Arc: case RecOp::Pie: case RecOp::Chord:
            // The corners of a box may be given in either order.
            left = std::min(a[0], a[2]), right = std::max(a[0], a[2]);
            top = std::min(a[1], a[3]), bottom = std::max(a[1], a[3]);
            break;
        case RecOp::PolyBezier: {
            // A Bezier curve stays within the box round its end and control points, so no curve
            // has to be worked out. The start values are reversed so that the first point replaces
            // them; if they are still reversed afterwards, there were no points.
            left = top = INT32_MAX, right = bottom = INT32_MIN;
            for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
                left = std::min<long long>(left, a[i]), right = std::max<long long>(right, a[i]);
                top = std::min<long long>(top, a[i + 1]), bottom = std::max<long long>(bottom, a[i + 1]);
            }
            if (left > right) return false;
            break;
        }
        // State calls must take effect wherever they come, and the picture calls make their own
        // test before reading pixels.
        default: return false;
    }
    const auto* pen = get<Pen>(target.pen, kObjectPen);
    // A pen 5 wide gives a reach of 22 pixels on each side, and a missing pen counts as 1 wide and
    // gives 6. The sums are done in long long, so large offsets do not wrap and make a visible
    // figure seem out of sight.
    const long long reach = 4LL * (pen ? pen->width : 1) + 2;  // mitred joins reach past half the width
    const QRect shown = reachable(target);
    return right + dx + reach < shown.left() || left + dx - reach > shown.right() || bottom + dy + reach < shown.top() ||
           top + dy - reach > shown.bottom();
}

// Makes one recorded call again on the target, with dx and dy added to positions but not to sizes,
// modes or colours. It goes through the public functions where it can, so the target's own rules
// apply.
void play(Recording& r, const Recording::Call& c, Handle h, Dc& target, int dx, int dy) {
    const auto& a = c.args;
    // This looks at the pen and clip the target has at this moment, so the calls before this one
    // must already have been played.
    if (figureMisses(c, target, dx, dy)) return;
    switch (c.op) {
        case RecOp::SetROP2: setROP2(h, a[0]); break;
        case RecOp::SetBkMode: setBkMode(h, a[0]); break;
        case RecOp::SetBkColor: setBkColor(h, static_cast<ColorRef>(a[0])); break;
        case RecOp::SetTextColor: setTextColor(h, static_cast<ColorRef>(a[0])); break;
        case RecOp::SetMapMode: setMapMode(h, a[0]); break;
        case RecOp::SetArcDirection: setArcDirection(h, a[0]); break;
        case RecOp::SetPolyFillMode: setPolyFillMode(h, a[0]); break;
        case RecOp::SetStretchBltMode: setStretchBltMode(h, a[0]); break;
        // The brush origin moves with the drawing, so that patterns keep their place within the
        // figures.
        case RecOp::SetBrushOrg: setBrushOrg(h, a[0] + dx, a[1] + dy); break;
        case RecOp::SelectClip:
            // The clip is written straight into the DC, so the two steps that go with it follow
            // here: marking it for the painter, and noting it when the target is recording too.
            if (a[0]) target.clip = Rect{a[1] + dx, a[2] + dy, a[3] + dx, a[4] + dy};
            else target.clip.reset();
            target.clipDirty = true;
            if (target.recording) recordClip(target);
            break;
        case RecOp::SelectObject:
            if (const Handle o = playedObject(r, c.object)) selectObject(h, o);
            break;
        case RecOp::MoveTo: moveTo(h, a[0] + dx, a[1] + dy); break;
        case RecOp::LineTo: lineTo(h, a[0] + dx, a[1] + dy); break;
        case RecOp::Rectangle: rectangle(h, a[0] + dx, a[1] + dy, a[2] + dx, a[3] + dy); break;
        case RecOp::Ellipse: ellipse(h, a[0] + dx, a[1] + dy, a[2] + dx, a[3] + dy); break;
        case RecOp::Polygon: polygon(h, shifted(a, dx, dy)); break;
        case RecOp::Polyline: polyline(h, shifted(a, dx, dy)); break;
        case RecOp::PolyBezier: polyBezier(h, shifted(a, dx, dy)); break;
        case RecOp::PolyBezierTo: polyBezierTo(h, shifted(a, dx, dy)); break;
        case RecOp::Arc: case RecOp::ArcTo: case RecOp::Pie: case RecOp::Chord: {
            using ArcCall = bool (*)(Handle, int, int, int, int, int, int, int, int);
            // The four functions have the same parameters, so one call shifts the box and both
            // radial points for whichever is chosen.
            const ArcCall call = c.op == RecOp::Arc ? arc : c.op == RecOp::ArcTo ? arcTo : c.op == RecOp::Pie ? pie : chord;
            call(h, a[0] + dx, a[1] + dy, a[2] + dx, a[3] + dy, a[4] + dx, a[5] + dy, a[6] + dx, a[7] + dy);
            break;
        }
        case RecOp::BeginPath: beginPath(h); break;
        case RecOp::EndPath: endPath(h); break;
        case RecOp::StrokeAndFillPath: strokeAndFillPath(h); break;
        case RecOp::FillRect:
            // The brush is passed by handle and not selected, so the target's current brush stays
            // in place.
            if (const Handle b = playedObject(r, c.object)) fillRect(h, Rect{a[0] + dx, a[1] + dy, a[2] + dx, a[3] + dy}, b);
            break;
        case RecOp::InvertRect: invertRect(h, Rect{a[0] + dx, a[1] + dy, a[2] + dx, a[3] + dy}); break;
        case RecOp::TextOutA: textOutA(h, a[0] + dx, a[1] + dy, c.bytes); break;
        case RecOp::TextOutW: textOutW(h, a[0] + dx, a[1] + dy, c.text); break;
        case RecOp::BitBlt: playBitBlt(r, c, h, target, dx, dy); break;
        case RecOp::StretchDIBits: playStretch(r, c, h, target, dx, dy); break;
        case RecOp::PlgBlt: playParallelogram(r, c, target, dx, dy); break;
        case RecOp::StartPage: case RecOp::EndPage: break;  // the player's own pages stand
    }
}

}  // namespace

bool playRecording(Handle recording, Handle h, int dx, int dy) {
    Dc* source = dcOf(recording);
    Dc* target = dcOf(h);
    // Playing a recording onto itself is refused: its calls would be appended to the very list the
    // loop below is walking through.
    if (!source || !source->recording || !target || source == target) return false;
    Recording& r = *source->recording;
    const SavedState saved(*target);
    // The calls run strictly in order, since each one relies on the pens, modes and positions left
    // by those before it. The outcome of single calls is not looked at, so one that fails does not
    // stop the rest.
    for (const Recording::Call& c : r.calls) play(r, c, h, *target, dx, dy);
    // The target gets back its objects, modes, position and clip, so the drawing that follows is
    // not affected by what the recording selected.
    saved.restore(h, *target);
    return true;
}

}  // namespace rpt::platform::gdi
