// The job's life: creation, document and page brackets, handing over the document, release.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/export.h"
#include "device/device.h"
#include "device/fonts.h"
#include "device/printps.h"
#include "pdf/pdffunc.h"
#include "report/job.h"
#include "report/calls.h"
#include "report/settings.h"
#include "text/errorfile.h"
#include "text/sj2uni.h"
#include "text/textcodes.h"

namespace rpt::report {
namespace {

using namespace rpt::pdf;

// The open error of the last tbCreate in any thread.
std::atomic<int> g_openErrorCode{0};

int createJob(int deviceKind, int charCode, const char* outputFile, const char* errorFile) {
    text::init_kanji();
    g_openErrorCode = 0;
    if (charCode < kShiftJis || charCode > kUtf8) {
        g_openErrorCode = kOpenBadArgument;
        return kErrBadArgument;
    }
    auto job = std::make_unique<RuntimeJob>();
    job->charCode = charCode;
    job->device.charCode = charCode;
    std::string out = outputFile ? toShiftJis(charCode, outputFile) : std::string();
    std::string err = errorFile ? toShiftJis(charCode, errorFile) : std::string();
    if (out.size() > kNameMax || err.size() > kNameMax) {
        g_openErrorCode = kOpenBadArgument;
        return kErrNotCreated;
    }
    job->outputFile = out;
    job->errorFile = err;
    text::g_subOpenErrorFile(job->device.errorFile, job->errorFile);

    // Defaults of a new job.
    job->outputMode = 2;
    job->direct = DirectDrawing{};
    job->header.colorFlag = 1;
    job->draw.colorMode = 1;
    job->deviceKind = deviceKind;
    job->device.deviceKind = deviceKind;
    if (deviceKind != kDevicePdf) {
        g_openErrorCode = kOpenBadArgument;
        text::g_subCloseErrorFile(job->device.errorFile);
        return kErrNotCreated;
    }
    job->resolutionX = job->resolutionY = 144;
    PdfStart(&job->device.writer);
    // Pages go to a file beside the output file as they end (to the temporary folder for a
    // document fetched with tbGetDocument or written to standard output).
    PdfLib_StreamTo(job->device.writer, text::fileNameToUtf8(job->outputFile).c_str());
    PdfLib_set_Dpi(job->device.writer, job->resolutionX);
    job->zoom = 100;
    job->unitX = job->unitY = 144000 / job->resolutionX;
    refreshDrawState(*job);

    CTbPdfLib* writer = job->device.writer;
    std::FILE* errFile = job->device.errorFile;
    // The configuration reader's folder lines are string settings of this job, taken as Shift-JIS.
    RuntimeJob* self = job.get();
    job->device.applySetting = [self](int item, const char* value) {
        self->configReading = true;
        const int r = setStringItem(*self, item, value);
        self->configReading = false;
        return r;
    };
    const int handle = registerJob(std::move(job));
    if (handle <= 0) {
        // The table only fails when it is full; release what was opened for the job.
        PdfEnd(writer);
        text::g_subCloseErrorFile(errFile);
        g_openErrorCode = kOpenMemory;
        return kErrNotCreated;
    }
    return handle;
}

int startDoc(RuntimeJob& job, const char* name) {
    if (job.docOpen) return kErrDocOpen;
    job.docOpen = true;
    job.device.docOpen = 1;
    job.aborted = false;
    job.taken = false;
    refreshDrawState(job);
    if (!job.formLoaded && job.deviceKind == kDevicePdf) {
        // Until a form brings its own, pages have the job's paper size.
        int width = 0, height = 0;
        device::paperSizeInPoints(job.device, width, height);
        PdfLib_SetFormSize(job.device.writer, width, height, 0, 0, width, height);
    }
    device::g_intfunStartDoc(job.device, toShiftJis(job, name).c_str());
    return PageStart(job);
}

int endPage(RuntimeJob& job) {
    if (!job.docOpen) return kErrNoDoc;
    if (!job.pageOpen) return kErrNoPage;
    zevInitFieldObjInfo(job);
    job.offsetX = job.offsetY = 0;  // setMargin2
    job.pageOpen = false;
    job.sectionOffsetTwips = job.sectionOffsetMm10 = 0;
    if (job.deviceKind == kDevicePdf) {
        // The title stays for later pages until it is set again.
        PdfLib_set_PageTitle(job.device.writer, job.device.pageTitle.c_str());
        PdfLib_EndDrawObj(job.device.writer);
        PdfLib_EndPage(job.device.writer);
    }
    return kOk;
}

int endDoc(RuntimeJob& job) {
    if (!job.docOpen) return kErrNoDoc;
    if (job.pageOpen) return kErrPageOpen;
    job.docOpen = false;
    job.device.docOpen = 0;
    if (job.outputMode == 2 && device::g_intfunEndDoc(job.device) < 0) return kErrEndDoc;
    job.imageCount = 0;
    job.aborted = false;
    return kOk;
}

int abortDoc(RuntimeJob& job) {
    if (!job.docOpen) return kErrNoDoc;
    job.docOpen = false;
    job.device.docOpen = 0;
    job.aborted = true;
    job.pageOpen = false;
    job.imageCount = 0;
    zevInitFieldObjInfo(job);
    if (job.outputMode == 2 && device::g_intfunAbortDoc(job.device) < 0) return kErrAbortDoc;
    return kOk;
}

int getDocument(RuntimeJob& job, char* buffer) {
    if (job.deviceKind != kDevicePdf || !buffer) return kOk;
    const int size = PdfLib_GetPdfData(job.device.writer, nullptr);
    if (size > 0) {
        PdfLib_GetPdfData(job.device.writer, reinterpret_cast<unsigned char*>(buffer));
        job.taken = true;
    }
    return kOk;
}

// Writes the finished document where the job says; 0 or -44. An output file is replaced
// atomically by the spooled document, so a failure leaves it as it was.
int writeDocument(RuntimeJob& job) {
    if (job.aborted || job.deviceKind != kDevicePdf) return kOk;
    if (job.outputFile.empty() && job.taken) return kOk;
    if (PdfLib_GetPdfData(job.device.writer, nullptr) <= 0) return kOk;
    // The bytes include the writer's closing zero byte: PDF readers accept it after "%%EOF", and
    // programs that read these files may rely on it.
    if (!job.outputFile.empty()) {
        const std::string path = text::fileNameToUtf8(job.outputFile);
        return PdfLib_CommitTo(job.device.writer, path.c_str()) == 0 ? kOk : kErrWrite;
    }
    const bool ok = PdfLib_WritePdfData(job.device.writer, stdout) > 0 && std::fflush(stdout) == 0;
    return ok ? kOk : kErrWrite;
}

int closeJob(int handle) {
    std::unique_ptr<RuntimeJob> job = releaseJob(handle);
    if (!job) return kErrBadArgument;
    device::g_intfunCloseFontInfo(&job->device.metricsFile);
    int result = kOk;
    if (job->deviceKind == kDevicePdf) {
        result = writeDocument(*job);
        PdfEnd(job->device.writer);
        job->device.writer = nullptr;
    }
    text::g_subCloseErrorFile(job->device.errorFile);
    tbrFreeAllMemory(*job);
    return result;
}

}  // namespace

void refreshDrawState(RuntimeJob& job) {
    DrawState& d = job.draw;
    d.resolutionX = job.resolutionX;
    d.resolutionY = job.outputMode == 2 ? job.resolutionX : job.resolutionY;
    d.zoom = job.zoom;
    d.outputMode = job.outputMode;
    d.colorMode = job.header.colorFlag;
    d.headerValue600 = job.header.textPatternSwitch;
    d.headerValue604 = job.header.drawingSetting;
    d.originX = job.originX;
    d.originY = job.originY;
    d.offsetX = job.offsetX;
    d.offsetY = job.offsetY;
    d.unitX = job.unitX;
    d.unitY = job.unitY;
}

int PageStart(RuntimeJob& job) {
    if (!job.docOpen) return kErrNoDoc;
    if (job.pageOpen) return kOk;
    if (job.outputMode == 2) {
        if (device::g_intfunStartPage(job.device) != 0) return kErrStartPage;
    }
    job.pageOpen = true;
    const DirectDrawing remembered = job.direct;
    job.direct.penStyle = 0;
    job.direct.lineWidth = 1;
    job.direct.fillPattern = -1;
    job.direct.fontSize = job.direct.widthPercent = job.direct.angle = job.direct.italic = job.direct.bold = -1;
    job.direct.fontFace.clear();
    device::g_intfunCreateFont(job.device, 10, 5, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, "DEFAULT", 100, 100);
    // Choose the caller's last font again; before any tbSetFont its values are refused and the
    // default stays.
    applyFont(job, remembered.fontFace.c_str(), remembered.fontSize, remembered.italic, remembered.bold,
              remembered.widthPercent, remembered.angle);
    return kOk;
}

int tbrFreeAllMemory(RuntimeJob& job) {
    freeFieldObjInfo(job);
    for (FormSlot& s : job.slots) s = FormSlot{};
    job.currentSlot = 0;
    job.pageTable.clear();
    job.fontTable.clear();
    job.formLoaded = false;
    return kOk;
}

int freeFieldObjInfo(RuntimeJob& job) {
    job.fieldLongs.clear();
    job.slot().fields.clear();
    return kOk;
}

int zevInitFieldObjInfo(RuntimeJob& job) {
    job.fieldLongs.clear();
    job.slot().fields.clearValues();
    return kOk;
}

std::string toShiftJis(int charCode, const char* s) {
    if (!s) return {};
    switch (charCode) {
        case kEucJp: return text::eucToShiftJis(s);
        case kUtf8: return text::utf8ToShiftJis(s);
        default: return s;
    }
}

std::string toShiftJis(const RuntimeJob& job, const char* s) {
    // Values that the configuration reader passes are Shift-JIS already.
    return job.configReading ? std::string(s ? s : "") : toShiftJis(job.charCode, s);
}

std::string fromShiftJis(const RuntimeJob& job, const std::string& sjis, std::size_t maxUtf8) {
    if (job.rawText) return sjis;
    switch (job.charCode) {
        case kEucJp: return text::shiftJisToEuc(sjis);
        case kUtf8: {
            std::string u = text::shiftJisToUtf8(sjis);
            if (u.size() > maxUtf8) u.resize(text::utf8CutPoint(u, maxUtf8));
            return u;
        }
        default: return sjis;
    }
}

}  // namespace rpt::report

using namespace rpt::report;

// ---- Exports -----------------------------------------------------------------------------------

RPT_EXPORT int tbCreate(int device, int charCode, const char* outputFile, const char* errorFile) {
    return rpt::guarded<int>(kErrNotCreated, kErrNotCreated, [&] { return createJob(device, charCode, outputFile, errorFile); });
}

RPT_EXPORT int tbGetOpenError(void) { return g_openErrorCode.load(); }

RPT_EXPORT int tbStartDoc(int handle, const char* name) {
    return withJob(handle, [&](RuntimeJob& job) { return startDoc(job, name); });
}

RPT_EXPORT int tbEndPage(int handle) { return withJob(handle, endPage); }
RPT_EXPORT int tbEndDoc(int handle) { return withJob(handle, endDoc); }
RPT_EXPORT int tbAbortDoc(int handle) { return withJob(handle, abortDoc); }

RPT_EXPORT int tbGetDocument(int handle, char* buffer) {
    return withJob(handle, [&](RuntimeJob& job) { return getDocument(job, buffer); });
}

RPT_EXPORT int tbClose(int handle) {
    return rpt::guarded<int>(kErrBadArgument, kOpenMemory, [&] { return closeJob(handle); });
}
