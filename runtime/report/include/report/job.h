// The report job: everything one report needs between the calls of the C interface.
#pragma once

#include <array>
#include <vector>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/devicestate.h"
#include "model/formfile.h"
#include "report/fielddata.h"

namespace rpt::report {

using model::i16;
using model::i32;
using model::u8;

// Result codes of the C interface.
enum ApiErrorCode : int {
    kOk = 0,
    kErrNotCreated = -1,
    kErrBadArgument = -2,
    kErrNoJob = -3,
    kErrMemory = -4,
    kErrEndDoc = -15,
    kErrAbortDoc = -16,
    kErrPageNotFound = -21,
    kErrKeyNotFound = -22,
    kErrStartPage = -23,
    kErrDocOpen = -31,
    kErrNoDoc = -32,
    kErrNoPage = -33,
    kErrPageOpen = -34,
    kErrNotForm = -40,
    kErrVersion = -41,
    kErrFileNotFound = -42,
    kErrFileShort = -43,
    kErrWrite = -44,
    kErrFieldNotFound = -70,
    kOpenBadArgument = -100,
    kOpenMemory = -105,
    kErrTrueTypeFolder = -123,
    kErrFont = -124,
    kErrCharacter = -125,
    kErrSectionName = -126,
    kErrSectionFit = -127,
    kErrStringItem = -777,
    kErrConfigName = -881,
};

enum CharCode : int { kShiftJis = 0, kEucJp = 1, kUtf8 = 2 };
inline constexpr int kDevicePdf = 9;
inline constexpr int kNameMax = 256;      // converted file names
inline constexpr int kPathField = 261;    // char[261] fields

// The loaded page: block, object tables and the field-data tables of kinds 8, 9, 10 and 20.
struct FormSlot {
    model::PageData page;  // block (widened to 1224 bytes) and record arrays by kind
    i32 sequenceLength = 0;
    FieldTables fields;

    i32 count(int kind) const { return page.count(kind); }
};

// The drawing environment handed to every drawer.
struct DrawState {
    i32 resolutionX = 0, resolutionY = 0;
    i32 zoom = 0;
    i32 outputMode = 0;
    i32 originX = 0, originY = 0, offsetX = 0, offsetY = 0;
    i32 unitX = 0, unitY = 0;
    i32 headListLength = 0, tailListLength = 0;
    char headList[193] = {};
    char tailList[65] = {};
    i32 headListLength16 = 0, tailListLength16 = 0;
    char16_t headList16[193] = {};
    char16_t tailList16[65] = {};
    i32 headerValue600 = 0, headerValue604 = 0;
    i32 colorMode = 0;
    i32 labelNumber = 0, labelOffsetX = 0, labelOffsetY = 0;
};

// The attributes of the font a text drawer created last; font number -1 means none.
struct TextFontMemo {
    i32 fontNumber = -1;
    i32 size = 0, widthRatio = 0, angle = 0, bold = 0, italic = 0, outline = 0;
};

// Remembered settings of the direct drawing calls.
struct DirectDrawing {
    i32 backMode = 2;
    i32 penStyle = 0;
    i32 lineWidth = 1;
    i32 fillPattern = -1;
    i32 outline = 1;
    std::string fontFace;  // at most 35 bytes
    i32 fontSize = -1, widthPercent = -1, angle = -1, italic = -1, bold = -1;
    i32 imageFit = 1;
    i32 foreColor = 0;
    i32 backColor = 0xFFFFFF;
    i32 outlineColor = 0;
    char gridDelimiter = ',';
    char overflowChar = 0;
    i32 cutFlag = 0;
    i32 lineCap = 1, lineJoin = 1;
};

struct DecodedImages;

struct RuntimeJob {
    // device
    device::DeviceState device;
    i32 resolutionX = 144, resolutionY = 144;
    i32 outputMode = 2;
    i32 unitX = 1000, unitY = 1000;
    i32 zoom = 100;

    // form
    i32 currentSlot = 0;
    std::vector<model::PageEntry> pageTable;
    i32 originX = 0, originY = 0, offsetX = 0, offsetY = 0;
    std::array<FormSlot, 2> slots;
    std::vector<model::FontEntry> fontTable;  // indexed by font number
    bool formLoaded = false;

    // drawing
    DrawState draw;
    TextFontMemo fontMemo;
    i32 fontResult = 0;  // result of the last text drawer's font call
    model::FormHeader header{};
    std::string formFileName;  // as the caller gave it, at most 260 bytes

    // document
    bool docOpen = false;
    bool pageOpen = false;
    bool aborted = false;
    bool taken = false;

    DirectDrawing direct;
    i32 drawMode = 0;

    // folders and files (Shift-JIS)
    std::string formFolder, imageFolder, outputFile, errorFile, gaijiFile;

    // labels
    i32 labelNumber = 1, labelOffsetX = 0, labelOffsetY = 0;

    // text code
    int charCode = kShiftJis;
    int deviceKind = kDevicePdf;

    // sections
    i32 sectionOffsetTwips = 0, sectionOffsetMm10 = 0;
    i16 savedZoom = 100;
    i32 savedShiftX = 0, savedShiftY = 0;

    // images
    i32 imageCount = 0;
    std::shared_ptr<DecodedImages> decodedImages;  // pictures decoded for this job
    // colour of gaiji pictures while a grid draws its cells; -1: the current text colour
    i32 gaijiColor = -1;

    // field overrides
    FieldLongList fieldLongs;

    bool configReading = false;
    bool rawText = false;

    FormSlot& slot() { return slots[currentSlot]; }
    const FormSlot& slot() const { return slots[currentSlot]; }
};

// ---- Handles ---------------------------------------------------------------------------------

struct JobEntry;

// A job held for the length of one call: tbClose on it waits until the hold ends, and other calls
// on the same job wait their turn, so a job is never freed or changed under a running call. Empty
// (no job) for 0, unknown and closed handles.
class JobHold {
public:
    JobHold() = default;
    explicit JobHold(std::shared_ptr<JobEntry> entry);
    JobHold(JobHold&&) noexcept = default;
    JobHold& operator=(JobHold&&) = delete;
    ~JobHold();

    RuntimeJob* job() const { return job_; }
    explicit operator bool() const { return job_ != nullptr; }

private:
    std::shared_ptr<JobEntry> entry_;
    RuntimeJob* job_ = nullptr;
};

// Registers a job and returns its handle (positive), or -1 when the table is full.
int registerJob(std::unique_ptr<RuntimeJob> job);
// Holds the job of a handle for one call.
JobHold holdJob(int handle);
// The job of a handle without holding it, for single-threaded tests; null for 0, unknown or closed
// handles.
RuntimeJob* findJob(int handle);
// Removes the job from the table once no call holds it any more and hands it back; null for 0,
// unknown or closed handles.
std::unique_ptr<RuntimeJob> releaseJob(int handle);

// ---- Life cycle helpers shared by the calls ---------------------------------------------------

// Opens the current page on demand: 0, -32 without a document, -23 when the device refuses.
int PageStart(RuntimeJob& job);
// Drops the loaded page, its field values, the page table and the font table.
int tbrFreeAllMemory(RuntimeJob& job);
// Drops every field value and override of the current slot and releases the tables.
int freeFieldObjInfo(RuntimeJob& job);
// Drops every field value of the current slot, keeping the tables.
int zevInitFieldObjInfo(RuntimeJob& job);
// Copies the job's values into its DrawState.
void refreshDrawState(RuntimeJob& job);

// ---- Text of the interface ---------------------------------------------------------------------

// Converts an interface string from the job's text code to Shift-JIS.
std::string toShiftJis(const RuntimeJob& job, const char* text);
std::string toShiftJis(int charCode, const char* text);
// Converts Shift-JIS back to the job's text code unless raw text is on; `maxUtf8` bounds UTF-8 output.
std::string fromShiftJis(const RuntimeJob& job, const std::string& sjis, std::size_t maxUtf8);

}  // namespace rpt::report
