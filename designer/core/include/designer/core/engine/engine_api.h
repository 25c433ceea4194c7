// The designer's one road to the engine library. The designer speaks QString; the engine speaks
// code page 932 in caller-allocated buffers. This class is the only place where the two meet:
//   - texts go in only when they have a lossless CP932 form and fit their field, else kNotSent and
//     no call is made (never a "?" in place of a character, never a silent cut);
//   - paths go in as the file system's bytes, never converted to CP932 nor cut; a path over 260
//     bytes is refused (kNotSent, no call);
//   - texts come back from buffers of the sizes the engine writes, cut at their first NUL.
// The engine handle lives inside. The byte-level calls are virtual: LinkedEngineApi makes them on
// the engine library, FakeEngineApi records them for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "engine/attr_records.h"
#include "model/records.h"

namespace rpt::designer {

// The engine's attribute records of one object kind and the effects record beside them.
using rpt::engine::ArcInfo;
using rpt::engine::BoxInfo;
using rpt::engine::CircleInfo;
using rpt::engine::DataInfo;
using rpt::engine::LineInfo;
using rpt::engine::PolygonInfo;
using rpt::engine::TextInfo;
using rpt::model::ExtAttrBlock;

// The display state of one drawing target, as zevPutVbInfo takes it: output kind 1 screen, 2
// printer (dc2 is then the printer); dpi 0 takes the target's own.
struct VbInfo {
    std::int32_t outputKind = 1, window = 0, dc = 0, dc2 = 0, dpi = 0, zoom = 100, currentPage = 1;
    std::int32_t pictureWidth = 0, pictureHeight = 0, windowOriginX = 0, windowOriginY = 0;
    std::int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    std::int32_t colorFlag = 1, gridColor = 0, backgroundColor = 0xFFFFFF;
    std::int32_t textPatternSwitch = 0, drawingSetting = 0, fieldNameDisplay = 0, keyFieldDisplay = 0, printMode = 0;
    bool operator==(const VbInfo&) const = default;
};

// The pen of the rubber bands and ruler marks: width, style, background mode, raster operation or
// mix mode, colour and background colour.
struct BandPen {
    std::int32_t width = 1, style = 0, backMode = 1, mixMode = 0, color = 0, backColor = 0xFFFFFF;
};

// A rectangle of form twips: left, top, width, height (for the band draws: the two corners).
struct TwipsBox {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TwipsBox&) const = default;
};

// The box and text attributes of a grid as zevGridChangeInfo takes them (character pitch in points
// + 128; font number -1 keeps the fonts of the grid's columns).
struct GridValues {
    std::int32_t x = 0, y = 0, width = 0, height = 0, textLength = 0, fieldNumber = 0;
    std::int32_t charPitch = 128, bold = 0, italic = 0, fontNumber = -1, fontSize = 0, widthRatio = 100;
    std::int32_t textColor = 0, backColor = 0xFFFFFF;
    bool operator==(const GridValues&) const = default;
};

// The page settings of zevPutFormInfo and zevGetFormInfo (twips; pitches in 1/100 twip).
struct FormInfo {
    std::int32_t paperSize = 0, paperOrient = 0, paperWidth = 0, paperHeight = 0;
    std::int32_t drawWidth = 0, drawHeight = 0, drawMarginX = 0, drawMarginY = 0;
    std::int32_t gridPitchX = 0, gridPitchY = 0, gridWidthIndex = 0, gridHeightIndex = 0;
    QString pageKey;   // put only: 32 bytes at most
    QString pageText;  // 32 bytes at most
    std::int32_t labelLayout = 0, labelColumns = 0, labelRows = 0, labelWidth = 0, labelHeight = 0;
    std::int32_t labelColumnGap = 0, labelRowGap = 0;
    QString queryText;  // 1024 bytes at most
    std::int32_t currentSlot = 0;  // get only
    bool operator==(const FormInfo&) const = default;
};

// The file information of zevGetFileInfo.
struct FileInfo {
    std::int32_t pageCount = 0, fontCount = 0, textPatternSwitch = 0, drawingSetting = 0, colorFlag = 0, printMode = 0;
    QString formName, creator, description, kinsokuLineStart, kinsokuLineEnd;
};

// The global settings of zevPutGlbInfo.
struct GlobalInfo {
    std::int32_t printing = 0, hRulerDc = 0, vRulerDc = 0, rulerThickness = 276, gridAttachMode = 1, lineWidthDpi = 96;
    std::int32_t passwordDigest = 0;
    QString workFile, tempFile;  // paths
    QString formName, creator;   // 32 bytes each
    QString description;         // 256 bytes
    QString kinsokuLineStart;    // 192 bytes
    QString kinsokuLineEnd;      // 64 bytes
    QString imageDir;            // path
};

class EngineApi {
public:
    // The result of a call that was not made: a text without a lossless CP932 form or longer than its
    // field, or a path longer than kMaxPathBytes.
    static constexpr std::int32_t kNotSent = -30000;
    static constexpr int kMaxPathBytes = 260;
    // Buffer sizes of the texts the engine writes (with their terminator).
    static constexpr int kPageKeyBuffer = 33, kPageTextBuffer = 33, kQueryBuffer = 1025;
    static constexpr int kFormNameBuffer = 33, kCreatorBuffer = 33, kDescriptionBuffer = 257;
    static constexpr int kKinsokuStartBuffer = 193, kKinsokuEndBuffer = 65;
    static constexpr int kFieldNameSlot = 30;

    virtual ~EngineApi() = default;

    // The engine context of the document (g_lngEngineHandle); 0 before create().
    std::int32_t handle() const { return handle_; }
    // Another binding over the same engine library, without a context until its create(): the
    // road to a second context (the parts library's).
    virtual std::unique_ptr<EngineApi> sibling() const = 0;

    // Context. create() makes a context and keeps its handle (0 or -1 when memory runs out).
    std::int32_t create();
    std::int32_t release();  // frees the context; the handle returns to 0
    std::int32_t freeAllMemory();
    std::int32_t setVersion(std::int32_t version);
    std::int32_t getVersion();
    std::int32_t putUndoBufferSize(std::int32_t megabytes);

    // Form files.
    std::int32_t formFileRead(const QString& path, std::int32_t* readOnly);
    std::int32_t formFileWrite(const QString& path);
    std::int32_t checkFormFileVersion(const QString& path);
    std::int32_t readFilePassword(const QString& path);
    std::int32_t getPassword(const QString& text);
    std::int32_t fileConvVer7(const QString& source, const QString& destination);
    // The faces of the last n fonts of the table (those the last read added), each followed by ",";
    // nullopt on failure.
    std::optional<QString> addFontRead(std::int32_t index);
    // Has the engine enumerate the fonts into its table: the number of faces and the total length
    // of their names with one separator each; the engine's result (0 on success).
    std::int32_t getEnumFonts(std::int32_t& count, std::int32_t& totalLength);
    // The table's faces, each followed by "," ("-" before a face that is not TrueType), read into a
    // buffer of 2 × totalLength + 1 bytes; nullopt when the engine fails or the length is out of
    // range.
    std::optional<QString> fontNames(std::int32_t totalLength);
    // Has the engine measure a face of its context and write its font-metrics file at the path:
    // the engine's result (1 written, -1 failed). Path and face go as CP932, as the engine reads
    // them; a path over kMaxPathBytes or a face over kMaxFaceBytes is kNotSent.
    static constexpr int kMaxFaceBytes = 64;
    std::int32_t makeFontInfoW(const QString& path, const QString& face);

    // The gaiji file. Paths go as CP932, as the engine reads them. A path with no CP932 form or
    // over kMaxPathBytes is kNotSent.
    // Renders the user-defined characters on a surface compatible with `dc` and writes the file:
    // the glyph count, 0 for none (no file), or the engine's negative step code.
    std::int32_t makeGaijiFile(std::int32_t dc, const QString& path);
    // The glyph count of the file's header; 0 for a file that is missing, unreadable or invalid,
    // and for a path the engine cannot be given.
    std::int32_t gaijiCount(const QString& path);
    // The file's codes in file order; nullopt when the engine cannot list them. A file holding
    // more codes than the readers accept is refused by the engine, so the buffer never overflows.
    std::optional<std::vector<std::uint16_t>> gaijiCodes(const QString& path);
    // Draws the code's glyph into the device context, centred in width x height pixels: 0 or the
    // engine's negative code.
    std::int32_t drawGaiji(std::int32_t dc, std::int32_t width, std::int32_t height, const QString& path,
                           std::uint16_t code);

    // Pages.
    std::int32_t pageChange(std::int32_t n);
    std::int32_t pageInsert(std::int32_t n);
    std::int32_t pageDelete(std::int32_t n);
    std::int32_t pageCopy(std::int32_t n);
    std::int32_t pageMove(std::int32_t a, std::int32_t b);
    std::optional<QString> getPageKey(std::int32_t n);
    // The key of page n as the engine holds it: its bytes up to the first NUL, at most 32, neither
    // converted nor trimmed (keys come from form files and need not be CP932).
    std::optional<QByteArray> pageKeyBytes(std::int32_t n);

    // Settings pushed to and read from the context.
    std::int32_t putFormInfo(const FormInfo& info);
    std::int32_t getFormInfo(FormInfo& info);
    std::int32_t getFileInfo(FileInfo& info);
    std::int32_t putGlbInfo(const GlobalInfo& info);
    std::int32_t putFramePoint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    std::int32_t putClipInfo(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    // Field names of the current page.
    std::int32_t fieldNameGetLength();
    // Mode 0: names in stored order, "*" before a calculated data field; nullopt on failure.
    std::optional<QStringList> fieldNamesSorted();
    std::int32_t fieldNameSetSorted(const QStringList& names);
    // The same listing as bytes: each 30-byte slot cut at its first NUL and trimmed of blanks; only
    // the slots of the length the engine reported are read.
    std::optional<QList<QByteArray>> fieldNameSlots();
    // The order by names as the engine gave them; kNotSent for a name over 30 bytes or holding a
    // TAB or NUL.
    std::int32_t fieldNameSetSortedBytes(const QList<QByteArray>& names);
    // A name no field of the current page has, made from the proposal (at most 30 bytes); nullopt
    // when the call failed or the proposal has no lossless CP932 form.
    std::optional<QString> getNextFieldName(const QString& proposal);
    // The names in the engine's record order (data fields, grids, then big objects fed by a
    // field), each 30-byte slot cut at its first NUL; only the reported slots are read.
    std::optional<QList<QByteArray>> fieldNameListing();
    // The names in the stored field order, each with the kind digit of its 31-byte entry
    // ('1' data field ... '6' select button) and its bytes cut at their first NUL.
    struct KindedFieldName {
        char kind = 0;
        QByteArray name;
    };
    std::optional<QList<KindedFieldName>> kindedFieldNames();
    // Selects the current page's field object of the name: its engine kind (kind and index are
    // written), negative when none has it; kNotSent for a name without a CP932 form or over 30 bytes.
    std::int32_t fieldGetObjectInfo(const QString& name, std::int32_t& kind, std::int32_t& index);
    std::int32_t fieldInfoGetLength();
    std::optional<QString> fieldInfo();
    std::int32_t allocFieldMemory();
    std::int32_t initFieldObjInfo();

    // Editing.
    std::int32_t clearUndoBuffer();
    std::int32_t objectsUnselect();

    // Rendering of the rulers and the printer context.
    std::int32_t drawHruler(std::int32_t systemColor);
    std::int32_t drawVruler(std::int32_t systemColor);
    std::int32_t getPrinterDC(const QString& printerName, std::int32_t orientation, std::int32_t paperSize,
                              std::int32_t paperWidth, std::int32_t paperLength);

    // Printing the design. printDialog shows the system's print dialog through the engine (starting
    // from `currentDc`'s printer): the chosen printer's DC, 0 when cancelled; `choice` receives
    // "printer,from,to,copies" and `settings` the chosen settings as one line of CP932 text.
    static constexpr int kPrintChoiceBuffer = 500, kPrintSettingsBuffer = 1024;
    std::int32_t printDialog(std::int32_t ownerWindow, std::int32_t currentDc, QString& choice, QByteArray& settings);
    // Starts the job on a printer DC under the document name (the engine keeps its first 32 bytes);
    // a name without a lossless CP932 form starts the job without a name. The job number, 0 or less
    // on failure.
    std::int32_t startDoc(std::int32_t printerDc, const QString& docName);
    // A printer page of the current page (1 started), and its end on the printer (1 ended).
    std::int32_t startPage();
    std::int32_t endPage(std::int32_t printerDc);

    // Help: the topic of a help file, through the engine's help export.
    std::int32_t htmlHelp(const QString& file, const QString& topic);

    // Display state pushed before drawing.
    std::int32_t putVbInfo(const VbInfo& info);
    std::int32_t putVbInfo2(std::int32_t dataDisplay);

    // New objects on the current page, made from the current attributes. Box, circle and arc records
    // come back normalised (non-negative width and height). The text and data-field creators send
    // the text (or info string) as CP932 and set the record's text length to its byte count; a text
    // without a lossless CP932 form, empty or over kMaxObjectTextBytes is not sent.
    static constexpr int kMaxObjectTextBytes = rpt::model::kMaxChainText;
    std::int32_t linePut(const LineInfo& info, const ExtAttrBlock& ext);
    std::int32_t boxPut(BoxInfo& info, const ExtAttrBlock& ext);
    std::int32_t circlePut(CircleInfo& info, const ExtAttrBlock& ext);
    std::int32_t arcPut(ArcInfo& info, const ExtAttrBlock& ext);
    // Point k (1-based) of the polygon being drawn; k below 1 starts a new one.
    std::int32_t pushPolygonPoint(std::int32_t x, std::int32_t y, std::int32_t k, std::int32_t kind, std::int32_t closed);
    std::int32_t polygonPut(const PolygonInfo& info, const ExtAttrBlock& ext);
    std::int32_t textPut(TextInfo& info, const ExtAttrBlock& ext, const QString& text);
    std::int32_t dataPut(DataInfo& info, const ExtAttrBlock& ext, const QString& infoString);
    // A grid or a big object (barcode, image, chart) with its info string, sent as CP932; the text
    // length of `values` (the data length) becomes its byte count. Not sent (kNotSent) as textPut.
    std::int32_t gridPut(GridValues& values, const QString& infoString);
    std::int32_t bigPut(const TwipsBox& box, std::int32_t fixed, std::int32_t type, std::int32_t& dataLength,
                        std::int32_t fieldNumber, const QString& infoString);
    // 1 + the highest field number of the current page's fields, grids and big objects with field
    // data; 0 when there is none.
    std::int32_t nextFieldNo();
    // The barcode drawer (positions and height in 0.01 mm, data as CP932); mode 0 only measures,
    // at 100 % and 300 dpi. `width` receives the drawn width in twips; the human-readable text is
    // not kept. kNotSent for data or options without a lossless CP932 form.
    std::int32_t drawBarcode(std::int32_t x, std::int32_t y, std::int32_t height, const QString& options,
                             std::int32_t gap, std::int32_t kind, std::int32_t checkDigit, std::int32_t rotation,
                             const QString& data, std::int32_t& width, std::int32_t mode);
    // Whether a file is an image the drawers take: 0 with its pixel width and height (0 and 0 for a
    // metafile, which is not opened), negative when it is refused. The path goes as CP932, as image
    // objects store it; a path without that form or over kMaxPathBytes is kNotSent.
    std::int32_t checkImageFile(const QString& path, std::int32_t& width, std::int32_t& height);

    // Changes of the one selected object.
    std::int32_t lineChange(const LineInfo& info, const ExtAttrBlock& ext);
    std::int32_t boxChange(BoxInfo& info, const ExtAttrBlock& ext);
    std::int32_t circleChange(CircleInfo& info, const ExtAttrBlock& ext);
    std::int32_t arcChange(ArcInfo& info, const ExtAttrBlock& ext);
    std::int32_t polygonChange(std::int32_t pointCount, const PolygonInfo& info, const ExtAttrBlock& ext);
    std::int32_t textChange(const TextInfo& info, const ExtAttrBlock& ext);
    std::int32_t dataChange(const DataInfo& info, const ExtAttrBlock& ext);

    // The one selected object read back: 0, or -1 unless exactly one object of the kind is selected.
    std::int32_t lineGet(LineInfo& info, ExtAttrBlock& ext);
    std::int32_t boxGet(BoxInfo& info, ExtAttrBlock& ext);
    std::int32_t circleGet(CircleInfo& info, ExtAttrBlock& ext);
    std::int32_t arcGet(ArcInfo& info, ExtAttrBlock& ext);
    // Also loads the polygon's points into the engine's polygon work buffer.
    std::int32_t polygonGet(TwipsBox& box, std::int32_t& pointCount, PolygonInfo& info, ExtAttrBlock& ext);
    std::int32_t textGet(TextInfo& info, ExtAttrBlock& ext);
    std::int32_t dataGet(DataInfo& info, ExtAttrBlock& ext);
    // Bounding box of the polygon work buffer; -1 when it holds no point.
    std::int32_t polygonGetBoxSize(TwipsBox& box);
    // The selected group's box; -1 unless exactly one group is selected.
    std::int32_t groupGet(TwipsBox& box);
    // The one selected grid's box and attributes (textLength: its info string's bytes).
    std::int32_t gridGet(GridValues& values);
    // The one selected big object: box, fixed flag, type, info string bytes, field number.
    std::int32_t bigGet(TwipsBox& box, std::int32_t& fixed, std::int32_t& type, std::int32_t& dataLength,
                        std::int32_t& fieldNumber);
    // The selected object's engine string of the byte length its getter reported, up to the engine's
    // terminator; nullopt when the engine refuses or the length is outside 0..kMaxObjectTextBytes.
    // A UTF-16 text (utf16) arrives as its escape list, in a buffer of 4 x length + 3 bytes.
    std::optional<QByteArray> textGetString(std::int32_t length, bool utf16);
    std::optional<QByteArray> dataGetString(std::int32_t length);
    std::optional<QByteArray> gridGetString(std::int32_t length);
    std::optional<QByteArray> bigGetString(std::int32_t length);

    // Which part of the selection lies under a form position (the hit code); `several` is set when
    // several objects are selected, the cell sizes on either side of a grid border under it.
    std::int32_t cursorCheckSelectObject(std::int32_t x, std::int32_t y, std::int32_t& several,
                                         std::int32_t& cellBefore, std::int32_t& cellAfter);
    // Bounding box of the selected objects; -1 unless at least two are selected.
    std::int32_t areaGetSize(TwipsBox& box);
    // Hit-tests a form position from the top of the z-order and adds the object hit to the
    // selection: its engine kind, 21 when several objects are now selected, negative when nothing
    // is hit. kind and index go in and out; kind 0 asks for the topmost object.
    std::int32_t cursorGetObjectInfo(std::int32_t x, std::int32_t y, std::int32_t& kind, std::int32_t& index);

    // Polygon cut and arc snap. polygonCut adds a point on the edge of the selected polygon under
    // the form position into the work buffer (not 0: no edge there); polygonChangeInfo2 replaces
    // the selected polygon by the work buffer with one undo step.
    std::int32_t polygonCut(std::int32_t x, std::int32_t y);
    std::int32_t polygonChangeInfo2(const PolygonInfo& info, const ExtAttrBlock& ext);
    // Drags of the polygon work buffer: the vertex the last selection test found to a form position
    // (-1 when it found none), or every point by an offset.
    std::int32_t polygonChangeMidPtr(std::int32_t x, std::int32_t y);
    std::int32_t polygonChangeStartPtr(std::int32_t dx, std::int32_t dy);
    // Snaps every point of the polygon work buffer to the engine's grid pitch.
    std::int32_t polygonGridAttach();
    // Moves a point onto the ellipse inscribed in the box; snap 1 also rounds its direction from the
    // centre to a multiple of 15 degrees.
    std::int32_t arcGridAttach(std::int32_t snap, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, std::int32_t& px, std::int32_t& py);

    // Drawing: the whole page, the ruler marks and the rubber bands of the drawing tools.
    std::int32_t drawAllObj();
    // The canvas redraw: the surface cleared to the paper colour, the layout grid (mode 0: in the
    // grid colour), the selection handles.
    std::int32_t clearPicture();
    std::int32_t drawGrid(std::int32_t mode);
    std::int32_t objectsDrawSelectBox();
    std::int32_t drawRulerLine(std::int32_t x, std::int32_t y, const BandPen& pen);
    std::int32_t drawSingleLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const BandPen& pen);
    std::int32_t drawSingleBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const BandPen& pen);
    std::int32_t drawSingleCircle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const BandPen& pen);
    std::int32_t drawSingleArc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t startX,
                               std::int32_t startY, std::int32_t endX, std::int32_t endY, const BandPen& pen);
    std::int32_t drawSinglePolygon(const BandPen& pen);
    // Fill samples into a device context, sizes in pixels. Texture values -50..50.
    std::int32_t drawPatternSample(std::int32_t foreColor, std::int32_t backColor, std::int32_t hue,
                                   std::int32_t lightness, std::int32_t saturation, std::int32_t dc, std::int32_t fill,
                                   std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    std::int32_t drawGradientSample(std::int32_t dc, std::int32_t width, std::int32_t height, std::int32_t colorCount,
                                    std::int32_t color1, std::int32_t color2, std::int32_t shade, std::int32_t fill,
                                    std::int32_t variant);

    // Edit commands on the selection of the current page. `undo` 1 records the change as one step
    // (-9: the step does not fit the log, nothing changed), 0 changes without recording; `kind`
    // receives the engine type of the resulting selection.
    std::int32_t objectsSelect(std::int32_t& kind, const TwipsBox& box);
    std::int32_t objectsSelectAll(std::int32_t& kind);
    std::int32_t objectsCopy();
    std::int32_t objectsPaste(std::int32_t undo, std::int32_t placement, std::int32_t& kind);
    std::int32_t objectsDelete(std::int32_t undo);
    std::int32_t objectsForward();
    std::int32_t objectsBackward();
    std::int32_t objectsGroup(std::int32_t undo);
    std::int32_t objectsUngroup(std::int32_t undo);
    std::int32_t allObjectsLock();
    std::int32_t selectObjectsLock();
    std::int32_t objectsUnlock();
    std::int32_t sousaUndo(std::int32_t& kind);
    std::int32_t sousaRedo(std::int32_t& kind);
    // One attribute code applied to every selected record (value 2 only for the move, code 1).
    std::int32_t objectsChangeInfo(std::int32_t code, std::int32_t value1, std::int32_t value2, std::int32_t undo);
    // Every selected object scaled from the old box to the new one (-1 for an old box without width
    // or height).
    std::int32_t objectsChangeSize(const TwipsBox& from, const TwipsBox& to, std::int32_t undo);
    // Gives the selected objects of the kind (ObjectKind) the coordinate (code 50 left .. 53 height)
    // of one of them, as one undo step; fewer than two of the kind change nothing.
    std::int32_t objectsResize(std::int32_t kind, std::int32_t code);
    // The one selected grid or big object: its box and attributes; their strings stay.
    std::int32_t gridChange(const GridValues& values);
    std::int32_t bigChange(const TwipsBox& box, std::int32_t fixed, std::int32_t type, std::int32_t dataLength,
                           std::int32_t fieldNumber);
    // Replaces the grid that is the engine's current object with the values and the info string
    // (CP932); the text length of `values` becomes its byte count. Not sent (kNotSent) as textPut.
    std::int32_t gridChange2(GridValues& values, const QString& infoString);
    // Replaces the one selected data field with the info string sent as CP932; the record's text
    // length becomes its byte count. Not sent (kNotSent) as textPut is not.
    std::int32_t dataChange2(DataInfo& info, const ExtAttrBlock& ext, const QString& infoString);
    // Replaces the one selected text with the text sent as CP932 (an escape or RTF form when the
    // record's RTF flag is 1); the record's text length becomes its byte count. 1 when the engine
    // cannot convert an RTF text. Not sent (kNotSent) as textPut is not.
    std::int32_t textChange2(TextInfo& info, const ExtAttrBlock& ext, const QString& text);
    // The one selected big object replaced with its box, attributes and info string sent as CP932;
    // dataLength becomes the string's byte count. Not sent (kNotSent) as textPut is not.
    std::int32_t bigChange2(const TwipsBox& box, std::int32_t fixed, std::int32_t type, std::int32_t& dataLength,
                            std::int32_t fieldNumber, const QString& infoString);

    // Fonts between this context and another. The lists are the engine's comma-terminated texts in
    // code page 932, passed byte for byte (they come from the engine or from parts files, which
    // hold its bytes). copyFontInfoTo replaces the destination context's font table by a copy of
    // this one's (0, or -1); getFontInfo describes the listed fonts and answers how many it
    // described; checkFontInfo looks the described fonts up in this context's table, appends the
    // unknown ones and answers how many it appended (-1 on failure), with the old and new numbers
    // of every font that changed in `renumbering`. A list over kFontInfoBuffer bytes or holding a
    // NUL is kNotSent.
    static constexpr int kFontInfoBuffer = 65536;
    std::int32_t copyFontInfoTo(std::int32_t destination);
    std::int32_t getFontInfo(const QByteArray& numbers, QByteArray& fontInfo);
    std::int32_t checkFontInfo(const QByteArray& fontInfo, QByteArray& renumbering);

    // The conversions this class applies, for callers that size or check texts in advance.
    static std::optional<QByteArray> textBytes(const QString& text, int maxBytes);
    static std::optional<QByteArray> pathBytes(const QString& path);
    static QString textFromBuffer(const QByteArray& buffer);

protected:
    // The byte-level calls, named after the exports; h is the handle.
    virtual std::int32_t zevInitMemAlloc() = 0;
    virtual std::int32_t zevTermMemFree(std::int32_t h) = 0;
    virtual std::int32_t zevFreeAllMemory(std::int32_t h) = 0;
    virtual std::int32_t zevSetVersion(std::int32_t h, std::int32_t version) = 0;
    virtual std::int32_t zevGetVersion(std::int32_t h) = 0;
    virtual std::int32_t zevPutUndoBufferSize(std::int32_t h, std::int32_t megabytes) = 0;
    virtual std::int32_t zevFormFileRead(std::int32_t h, const char* path, std::int32_t* readOnly) = 0;
    virtual std::int32_t zevFormFileWrite(std::int32_t h, const char* path) = 0;
    virtual std::int32_t zevCheckFormFileVersion(const char* path) = 0;
    virtual std::int32_t zevReadFilePassword(const char* path) = 0;
    virtual std::int32_t zevGetPassword(const char* text) = 0;
    virtual std::int32_t zevFileConvVer7(const char* source, const char* destination) = 0;
    virtual std::int32_t zevAddFontRead(std::int32_t h, std::int32_t index, char* out) = 0;
    virtual std::int32_t zevCopyFontInfo(std::int32_t source, std::int32_t destination) = 0;
    virtual std::int32_t zevGetFontInfo(std::int32_t h, const char* numbers, char* out) = 0;
    virtual std::int32_t zevCheckFontInfo(std::int32_t h, const char* fontInfo, char* out) = 0;
    virtual std::int32_t zevGetEnumFonts(std::int32_t h, std::int32_t* count, std::int32_t* totalLength) = 0;
    virtual std::int32_t zevGetFontName(std::int32_t h, char* out) = 0;
    virtual std::int32_t zevMakeFontInfoW(std::int32_t h, const char* path, const char* face) = 0;
    virtual std::int32_t zevMakeGaijiFile(std::int32_t dc, const char* path) = 0;
    virtual std::int32_t zevGetGaijiNum(const char* path) = 0;
    virtual std::int32_t zevGetGaijiList(const char* path, std::uint16_t* codes) = 0;
    virtual std::int32_t zevDrawGaiji(std::int32_t dc, std::int32_t width, std::int32_t height, const char* path,
                                      std::int32_t code) = 0;
    virtual std::int32_t zevPageChange(std::int32_t h, std::int32_t n) = 0;
    virtual std::int32_t zevPageInsert(std::int32_t h, std::int32_t n) = 0;
    virtual std::int32_t zevPageDelete(std::int32_t h, std::int32_t n) = 0;
    virtual std::int32_t zevPageCopy(std::int32_t h, std::int32_t n) = 0;
    virtual std::int32_t zevPageMove(std::int32_t h, std::int32_t a, std::int32_t b) = 0;
    virtual std::int32_t zevGetPageKey(std::int32_t h, std::int32_t n, char* out) = 0;
    virtual std::int32_t zevPutFormInfo(std::int32_t h, const FormInfo& numbers, const char* pageKey,
                                        const char* pageText, const char* queryText) = 0;
    virtual std::int32_t zevGetFormInfo(std::int32_t h, FormInfo& numbers, char* pageText, char* queryText) = 0;
    virtual std::int32_t zevGetFileInfo(std::int32_t h, FileInfo& numbers, char* formName, char* creator,
                                        char* description, char* kinsokuStart, char* kinsokuEnd) = 0;
    virtual std::int32_t zevPutGlbInfo(std::int32_t h, const GlobalInfo& numbers, const char* workFile,
                                       const char* tempFile, const char* formName, const char* creator,
                                       const char* description, const char* kinsokuStart, const char* kinsokuEnd,
                                       const char* imageDir) = 0;
    virtual std::int32_t zevPutFramePoint(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt) = 0;
    virtual std::int32_t zevPutClipInfo(std::int32_t h, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t hgt) = 0;
    virtual std::int32_t zevFieldNameGetLength(std::int32_t h) = 0;
    virtual std::int32_t zevFieldNameGetSorted(std::int32_t h, char* buffer, std::int32_t mode) = 0;
    virtual std::int32_t zevFieldNameSetSorted(std::int32_t h, const char* list) = 0;
    virtual std::int32_t zevGetNextFieldName(std::int32_t h, const char* proposal, char* buffer) = 0;
    virtual std::int32_t zevFieldNameGetString(std::int32_t h, char* buffer) = 0;
    virtual std::int32_t zevFieldGetObjectInfo(std::int32_t h, const char* name, std::int32_t* kind,
                                               std::int32_t* index) = 0;
    virtual std::int32_t zevFieldInfoGetLength(std::int32_t h) = 0;
    virtual std::int32_t zevFieldInfoGetString(std::int32_t h, char* buffer) = 0;
    virtual std::int32_t zevAllocFieldMemory(std::int32_t h) = 0;
    virtual std::int32_t zevInitFieldObjInfo(std::int32_t h) = 0;
    virtual std::int32_t zevClearUndoBuffer(std::int32_t h) = 0;
    virtual std::int32_t zevObjectsUnselect(std::int32_t h) = 0;
    virtual std::int32_t zevDrawHruler(std::int32_t h, std::int32_t color) = 0;
    virtual std::int32_t zevDrawVruler(std::int32_t h, std::int32_t color) = 0;
    virtual std::int32_t zevGetPrinterDC(std::int32_t h, const char* name, std::int32_t orientation, std::int32_t paperSize,
                                         std::int32_t paperWidth, std::int32_t paperLength) = 0;
    virtual std::int32_t zevHtmlHelp(std::int32_t window, const char* file, std::int32_t reserved, const char* topic) = 0;
    virtual std::int32_t zevPrintDialog(std::int32_t h, std::int32_t window, std::int32_t reserved, char* choice,
                                        char* settings) = 0;
    virtual std::int32_t zevStartDoc(std::int32_t dc, const char* docName) = 0;
    virtual std::int32_t zevStartPage(std::int32_t h) = 0;
    virtual std::int32_t zevEndPage(std::int32_t h, std::int32_t dc) = 0;
    virtual std::int32_t zevPutVbInfo(std::int32_t h, const VbInfo& info) = 0;
    virtual std::int32_t zevPutVbInfo2(std::int32_t h, std::int32_t dataDisplay) = 0;
    virtual std::int32_t zevLinePutInfo(std::int32_t h, const LineInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevBoxPutInfo(std::int32_t h, BoxInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevCirclePutInfo(std::int32_t h, CircleInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevArcPutInfo(std::int32_t h, ArcInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevPushPolygonPoint(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t k,
                                             std::int32_t kind, std::int32_t closed) = 0;
    virtual std::int32_t zevPolygonPutInfo(std::int32_t h, const PolygonInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevTextPutInfo(std::int32_t h, const TextInfo* info, const ExtAttrBlock* ext, const char* text) = 0;
    virtual std::int32_t zevDataPutInfo(std::int32_t h, const DataInfo* info, const ExtAttrBlock* ext, const char* text) = 0;
    virtual std::int32_t zevGridPutInfo(std::int32_t h, const GridValues& values, const char* text) = 0;
    virtual std::int32_t zevBigPutInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
                                       std::int32_t fixed, std::int32_t type, std::int32_t dataLength,
                                       std::int32_t fieldNumber, const char* data) = 0;
    virtual std::int32_t zevGetNextFieldNo(std::int32_t h) = 0;
    virtual std::int32_t zevDrawBarcode(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t height,
                                        const char* options, std::int32_t gap, std::int32_t kind,
                                        std::int32_t checkDigit, std::int32_t rotation, const char* data, char* text,
                                        std::int32_t* width, std::int32_t mode) = 0;
    virtual std::int32_t zevCheckImageFile(const char* path, std::int32_t* width, std::int32_t* height) = 0;
    virtual std::int32_t zevPolygonGridAttach(std::int32_t h) = 0;
    virtual std::int32_t zevObjectsChangeSize(std::int32_t h, const TwipsBox& from, const TwipsBox& to,
                                              std::int32_t undo) = 0;
    virtual std::int32_t zevGridChangeInfo2(std::int32_t h, const GridValues& values, const char* text) = 0;
    virtual std::int32_t zevLineChangeInfo(std::int32_t h, const LineInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevBoxChangeInfo(std::int32_t h, BoxInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevCircleChangeInfo(std::int32_t h, CircleInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevArcChangeInfo(std::int32_t h, ArcInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevPolygonChangeInfo(std::int32_t h, std::int32_t pointCount, const PolygonInfo* info,
                                              const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevTextChangeInfo(std::int32_t h, const TextInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevDataChangeInfo(std::int32_t h, const DataInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevLineGetInfo(std::int32_t h, LineInfo* info, ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevBoxGetInfo(std::int32_t h, BoxInfo* info, ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevCircleGetInfo(std::int32_t h, CircleInfo* info, ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevArcGetInfo(std::int32_t h, ArcInfo* info, ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevPolygonGetInfo(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                           std::int32_t* hgt, std::int32_t* pointCount, PolygonInfo* info,
                                           ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevTextGetInfo(std::int32_t h, TextInfo* info, ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevDataGetInfo(std::int32_t h, DataInfo* info, ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevPolygonGetBoxSize(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                              std::int32_t* hgt) = 0;
    virtual std::int32_t zevCursorCheckSelectObject(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t* several,
                                                    std::int32_t* cellBefore, std::int32_t* cellAfter) = 0;
    virtual std::int32_t zevAreaGetSize(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                        std::int32_t* hgt) = 0;
    virtual std::int32_t zevPolygonCut(std::int32_t h, std::int32_t x, std::int32_t y) = 0;
    virtual std::int32_t zevCursorGetObjectInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t* kind,
                                                std::int32_t* index) = 0;
    virtual std::int32_t zevPolygonChangeMidPtr(std::int32_t h, std::int32_t x, std::int32_t y) = 0;
    virtual std::int32_t zevPolygonChangeStartPtr(std::int32_t h, std::int32_t dx, std::int32_t dy) = 0;
    virtual std::int32_t zevPolygonChangeInfo2(std::int32_t h, const PolygonInfo* info, const ExtAttrBlock* ext) = 0;
    virtual std::int32_t zevArcGridAttach(std::int32_t snap, std::int32_t x, std::int32_t y, std::int32_t w,
                                          std::int32_t hgt, std::int32_t* px, std::int32_t* py) = 0;
    virtual std::int32_t zevDrawAllObj(std::int32_t h) = 0;
    virtual std::int32_t zevClearPicture(std::int32_t h) = 0;
    virtual std::int32_t zevDrawGrid(std::int32_t h, std::int32_t mode) = 0;
    virtual std::int32_t zevObjectsDrawSelectBox(std::int32_t h) = 0;
    virtual std::int32_t zevDrawRulerLine(std::int32_t h, std::int32_t x, std::int32_t y, const BandPen& pen) = 0;
    virtual std::int32_t zevDrawSingleLine(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                           std::int32_t y2, const BandPen& pen) = 0;
    virtual std::int32_t zevDrawSingleBox(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                          std::int32_t y2, const BandPen& pen) = 0;
    virtual std::int32_t zevDrawSingleCircle(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                             std::int32_t y2, const BandPen& pen) = 0;
    virtual std::int32_t zevDrawSingleArc(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                          std::int32_t y2, std::int32_t sx, std::int32_t sy, std::int32_t ex,
                                          std::int32_t ey, const BandPen& pen) = 0;
    virtual std::int32_t zevDrawSinglePolygon(std::int32_t h, const BandPen& pen) = 0;
    virtual std::int32_t zevObjectsSelect(std::int32_t h, std::int32_t* kind, std::int32_t x, std::int32_t y,
                                          std::int32_t w, std::int32_t hgt) = 0;
    virtual std::int32_t zevObjectsSelectAll(std::int32_t h, std::int32_t* kind) = 0;
    virtual std::int32_t zevObjectsCopy(std::int32_t h) = 0;
    virtual std::int32_t zevObjectsPaste(std::int32_t h, std::int32_t undo, std::int32_t placement, std::int32_t* kind) = 0;
    virtual std::int32_t zevObjectsDelete(std::int32_t h, std::int32_t undo) = 0;
    virtual std::int32_t zevObjectsForward(std::int32_t h) = 0;
    virtual std::int32_t zevObjectsBackward(std::int32_t h) = 0;
    virtual std::int32_t zevObjectsGroup(std::int32_t h, std::int32_t undo) = 0;
    virtual std::int32_t zevObjectsUngroup(std::int32_t h, std::int32_t undo) = 0;
    virtual std::int32_t zevObjectsResize(std::int32_t h, std::int32_t kind, std::int32_t code) = 0;
    virtual std::int32_t zevAllObjectsLock(std::int32_t h) = 0;
    virtual std::int32_t zevSelectObjectsLock(std::int32_t h) = 0;
    virtual std::int32_t zevObjectsUnlock(std::int32_t h) = 0;
    virtual std::int32_t zevSousaUndo(std::int32_t h, std::int32_t* kind) = 0;
    virtual std::int32_t zevSousaRedo(std::int32_t h, std::int32_t* kind) = 0;
    virtual std::int32_t zevObjectsChangeInfo(std::int32_t h, std::int32_t code, std::int32_t a, std::int32_t b,
                                              std::int32_t undo) = 0;
    virtual std::int32_t zevGridChangeInfo(std::int32_t h, const GridValues& values) = 0;
    virtual std::int32_t zevBigChangeInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w,
                                          std::int32_t hgt, std::int32_t fixed, std::int32_t type,
                                          std::int32_t dataLength, std::int32_t fieldNumber) = 0;
    virtual std::int32_t zevDataChangeInfo2(std::int32_t h, const DataInfo* info, const ExtAttrBlock* ext,
                                            const char* text) = 0;
    virtual std::int32_t zevTextChangeInfo2(std::int32_t h, TextInfo* info, const ExtAttrBlock* ext,
                                            const char* text) = 0;
    virtual std::int32_t zevGroupGetInfo(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                         std::int32_t* hgt) = 0;
    virtual std::int32_t zevGridGetInfo(std::int32_t h, GridValues& values) = 0;
    virtual std::int32_t zevBigGetInfo(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                       std::int32_t* hgt, std::int32_t* fixed, std::int32_t* type,
                                       std::int32_t* dataLength, std::int32_t* fieldNumber) = 0;
    virtual std::int32_t zevTextGetString(std::int32_t h, char* buffer, std::int32_t unused) = 0;
    virtual std::int32_t zevDataGetString(std::int32_t h, char* buffer) = 0;
    virtual std::int32_t zevGridGetString(std::int32_t h, char* buffer) = 0;
    virtual std::int32_t zevBigGetString(std::int32_t h, char* buffer) = 0;
    virtual std::int32_t zevBigChangeInfo2(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w,
                                           std::int32_t hgt, std::int32_t fixed, std::int32_t type,
                                           std::int32_t dataLength, std::int32_t fieldNumber, const char* data) = 0;
    virtual std::int32_t drawPattern(std::int32_t h, std::int32_t fore, std::int32_t back, std::int32_t hue,
                                     std::int32_t lightness, std::int32_t saturation, std::int32_t dc, std::int32_t fill,
                                     std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt) = 0;
    virtual std::int32_t g_intfunDrawGrdSample(std::int32_t h, std::int32_t dc, std::int32_t w, std::int32_t hgt,
                                               std::int32_t count, std::int32_t c1, std::int32_t c2, std::int32_t shade,
                                               std::int32_t fill, std::int32_t variant) = 0;

private:
    std::int32_t handle_ = 0;
};

}  // namespace rpt::designer
