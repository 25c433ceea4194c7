// Draws grids from arbitrary grid texts: any column and row counts, items that are missing, too
// long or not numbers, line kinds and modes of every value, both layouts and vertical grids, with
// and without rows of data (Shift-JIS and UTF-16) in report printing.
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/bytes.h"
#include "engine/context.h"
#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "model/records.h"
#include "platform/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rpt::engine;
    using namespace rpt::model;
    static const bool app = [] {
        static int argc = 1;
        static char name[] = "grid_fuzz";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
        return true;
    }();
    (void)app;
    if (size < 6) return 0;
    // Bytes 0 to 5: layout, UTF-16 rows and output kind, report printing, overlays and zoom, column count, row count, key
    // and field-name switches; then the grid text's remaining items, a zero byte, and row texts
    // separated by zero bytes.
    const bool perColumn = data[0] & 1;
    const bool wideRows = data[0] & 2;
    const bool pageBitmap = data[0] & 4;  // a printed page bitmap with its back buffer
    auto ctx = createContext();
    ctx->printing = data[1] & 1;
    ctx->keyFieldDisplay = data[1] >> 1 & 1;
    ctx->fieldNameDisplay = data[1] >> 2 & 1;
    ctx->header.colorFlag = data[1] >> 3 & 1;
    ctx->zoom = 25 + data[2] % 200;
    const int columns = static_cast<int8_t>(data[3]);
    const int rows = static_cast<int8_t>(data[4]) * 3;
    std::string text = "G\t" + std::to_string(columns) + "\t" + std::to_string(rows) + "\t";
    std::size_t at = 6;
    while (at < size && data[at] != 0) text.push_back(static_cast<char>(data[at++]));
    ++at;
    text.resize(std::min<std::size_t>(text.size(), 4000));

    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    const std::size_t records = (text.size() + kGridTextBytesPerRecord - 1) / kGridTextBytesPerRecord;
    auto& bytes = slot.page.records[kKindGrid];
    bytes.assign(records * sizeof(GridRecord), 0);
    for (std::size_t r = 0; r < records; ++r) rpt::storeLE<std::int16_t>(bytes.data() + r * sizeof(GridRecord), 1);
    GridRecord head{};
    std::memcpy(&head, bytes.data(), sizeof head);
    head.textLength = static_cast<std::int16_t>(text.size());
    head.x = head.y = 144;
    head.width = 2880 + 10 * data[5];
    head.height = 1440 + 7 * data[5];
    head.fontNumber = perColumn ? -1 : 0;
    head.fontSize = 100;
    head.widthRatio = 100;
    std::memcpy(bytes.data(), &head, sizeof head);
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i / kGridTextBytesPerRecord * sizeof(GridRecord) + offsetof(GridRecord, text) + i % kGridTextBytesPerRecord] =
            static_cast<std::uint8_t>(text[i]);
    slot.page.records[kKindSeq].assign(sizeof(SeqEntry), 0);
    SeqEntry e{};
    e.valid = 1;
    e.kind = kKindGrid;
    std::memcpy(slot.page.records[kKindSeq].data(), &e, sizeof e);
    slot.seqLength = 1;

    slot.fieldValues.grids.resize(records);
    for (int row = 0; row < kGridRows && at < size; ++row) {
        std::string value;
        while (at < size && data[at] != 0) value.push_back(static_cast<char>(data[at++]));
        ++at;
        auto& grid = slot.fieldValues.grids[0];
        if (wideRows && row % 2 == 1)
            grid.rows16[static_cast<std::size_t>(row)] = std::make_unique<std::u16string>(value.begin(), value.end());
        else
            grid.rows[static_cast<std::size_t>(row)] = std::make_unique<std::string>(value);
    }

    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    const auto dc = rpt::platform::gdi::createImageDC(&image, 72);
    ctx->outputKind = pageBitmap ? rpt::engine::render::kOutputPageBitmap : rpt::engine::render::kOutputScreen;
    ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 72;
    ctx->targetDc = ctx->referenceDc = dc;
    slot.page.block.info.settings[kSetPaperWidth] = 2880;
    slot.page.block.info.settings[kSetPaperHeight] = 2880;
    if (pageBitmap) rpt::engine::render::startPage(*ctx);
    rpt::engine::render::drawAllObjects(*ctx);
    if (pageBitmap) rpt::engine::render::endPage(*ctx);
    rpt::platform::gdi::deleteDC(dc);
    return 0;
}
