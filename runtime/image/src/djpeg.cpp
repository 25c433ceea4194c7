/*
 * Decodes JPEG bytes held in memory through libjpeg into the parts of a BMP, and from there into a
 * DIB with its drawn size. A decode sets up error handling and the jump target, creates the
 * decompressor, reads the header, sizes the pixel buffer, stores the scanlines and fills the
 * headers last. Fatal errors, whether raised by the library or by the functions here, jump back to
 * the function that called setjmp, which returns an error code. The decompressor and its error
 * state belong to the outer caller, which destroys the decompressor after success and failure
 * alike.
 */
#include "image/djpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "base/bytes.h"
#include "image/sizing.h"

namespace rpt::image {
namespace {

// Fatal decoder errors jump back to the decode call instead of ending the process.
struct JumpingErrorManager {
    // Must stay the first member: libjpeg holds a pointer to it, and exitByJump casts that pointer
    // back to the whole structure.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void exitByJump(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JumpingErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void discardMessage(j_common_ptr) {}

[[noreturn]] void failWith(j_decompress_ptr cinfo, int code) {
    // The code is stored before the jump because failureCode reads it from the error manager
    // afterwards.
    cinfo->err->msg_code = code;
    cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
    std::abort();  // error_exit never returns
}

// A progressive stream can hold any number of scans; past this many it is treated as corrupt.
constexpr int kMaxScans = 1000;

void limitScans(j_common_ptr cinfo) {
    // libjpeg calls this monitor repeatedly while it decodes, so a stream is stopped midway once
    // its scan number reaches 1001.
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) failWith(d, JERR_BAD_PROGRESSION);
}

}  // namespace

// Output module: collects scanlines straight into the bottom-up pixel rows of the DIB.
struct DrawBmpModule {
    int components = 0;
    std::size_t rowWidth = 0;
    JDIMENSION height = 0;
    JDIMENSION rowsDone = 0;
    JSAMPARRAY buffer = nullptr;  // one scanline, from the decompressor's image pool
    std::vector<std::uint8_t>* bits = nullptr;

    void putRows(JDIMENSION count, JDIMENSION width) {
        for (JDIMENSION i = 0; i < count && rowsDone < height; ++i, ++rowsDone) {
            // The first scanline goes to the last stored row: with a height of 3, scanlines 0, 1
            // and 2 land at 2, 1 and 0 times rowWidth. The padding keeps the zeros set in
            // jinit_draw_bmp.
            std::uint8_t* dst = bits->data() + std::size_t{height - 1 - rowsDone} * rowWidth;
            const JSAMPLE* src = buffer[i];
            if (components == 1) {
                std::memcpy(dst, src, width);
            } else {
                for (JDIMENSION x = 0; x < width; ++x, src += 3, dst += 3) dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
            }
        }
    }
};

// Sets up the output for a decompressor whose header was read: grey or colour-mapped output as
// 8 bits per pixel, RGB as 24; any other colour space fails with kJpegErrBadColorSpace.
void jinit_draw_bmp(j_decompress_ptr cinfo, DrawBmpModule& module, std::vector<std::uint8_t>& bits) {
    if (cinfo->out_color_space != JCS_GRAYSCALE && cinfo->out_color_space != JCS_RGB)
        failWith(cinfo, kJpegErrBadColorSpace);
    // Fills output_width and output_height, which are otherwise not set until
    // jpeg_start_decompress; the pixel buffer is sized from them before decoding starts.
    jpeg_calc_output_dimensions(cinfo);
    module.components = (cinfo->out_color_space == JCS_GRAYSCALE || cinfo->quantize_colors) ? 1 : 3;
    const auto stride = dibRowStride(cinfo->output_width, module.components * 8);
    const auto total = dibImageBytes(cinfo->output_width, cinfo->output_height, module.components * 8);
    if (!stride || !total) failWith(cinfo, JERR_IMAGE_TOO_BIG);
    module.rowWidth = *stride;
    module.height = cinfo->output_height;
    module.bits = &bits;
    bits.assign(*total, 0);
}

// Fills the file header, the information header and the palette once all rows are in.
void finish_draw_bmp(j_decompress_ptr cinfo, const DrawBmpModule& module, JpegBmp& out) {
    const bool paletted = module.components == 1;
    // 14 + 40 bytes of headers, plus 4 x 256 bytes of palette for 8-bit output, 1078 in all.
    const std::uint32_t headerSize = paletted ? 54 + 4 * kMaxPaletteEntries : 54;
    std::uint8_t* fh = out.fileHeader.data();
    fh[0] = 'B';
    fh[1] = 'M';
    storeLE<std::uint32_t>(fh + 2, static_cast<std::uint32_t>(headerSize + module.height * module.rowWidth));
    storeLE<std::uint32_t>(fh + 6, 0);
    storeLE<std::uint32_t>(fh + 10, headerSize);

    std::int32_t xppm = 0, yppm = 0;
    if (cinfo->saw_JFIF_marker && cinfo->density_unit == 2) {  // dots per centimetre
        // Converts to dots per metre: 28 per centimetre becomes 2800. Other density units leave
        // both values at 0.
        xppm = cinfo->X_density * 100;
        yppm = cinfo->Y_density * 100;
    }
    out.info.bmiHeader = BitmapInfoHeader{40, static_cast<std::int32_t>(cinfo->output_width),
                                          static_cast<std::int32_t>(cinfo->output_height), 1,
                                          static_cast<std::uint16_t>(paletted ? 8 : 24), kBiRgb, 0, xppm, yppm,
                                          paletted ? 256u : 0u, 0};
    if (!paletted) return;
    std::memset(out.info.bmiColors, 0, sizeof out.info.bmiColors);
    if (!cinfo->colormap) {
        for (int i = 0; i < kMaxPaletteEntries; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            out.info.bmiColors[i] = tagRGBQUAD{v, v, v, 0};
        }
        return;
    }
    if (cinfo->actual_number_of_colors > kMaxPaletteEntries) failWith(cinfo, kJpegErrTooManyColors);
    const bool threeComponents = cinfo->out_color_components == 3;
    for (int i = 0; i < cinfo->actual_number_of_colors; ++i) {
        const JSAMPLE r = cinfo->colormap[0][i];
        const JSAMPLE g = threeComponents ? cinfo->colormap[1][i] : r;
        const JSAMPLE b = threeComponents ? cinfo->colormap[2][i] : r;
        out.info.bmiColors[i] = tagRGBQUAD{b, g, r, 0};
    }
}

namespace {

// Everything the long jump may cross is plain data or lives outside this frame.
struct JpegDecode {
    // Once set up, cinfo points at err and progress in this same object, so the object must not be
    // copied or moved while the decompressor exists.
    jpeg_decompress_struct cinfo;
    JumpingErrorManager err;
    jpeg_progress_mgr progress;
    bool created = false;
};

// The decompressor with its error handling and limits; the caller sets the jump first.
void createDecompressor(JpegDecode& job) {
    jpeg_create_decompress(&job.cinfo);
    // Reached only when creation has returned; if it fails by a jump, the flag stays false and the
    // callers skip the destroy call.
    job.created = true;
    // Coefficient buffers of progressive streams count against this; past it the decode fails.
    job.cinfo.mem->max_memory_to_use = static_cast<long>(2 * kMaxDibBytes);
    // Installed after creation, because jpeg_create_decompress clears the structure and would wipe
    // an earlier progress pointer.
    job.progress.progress_monitor = limitScans;
    job.cinfo.progress = &job.progress;
}

void prepareErrors(JpegDecode& job) {
    job.cinfo.err = jpeg_std_error(&job.err.pub);
    job.err.pub.error_exit = exitByJump;
    job.err.pub.output_message = discardMessage;
}

int failureCode(const JpegDecode& job) {
    const int code = job.err.pub.msg_code;
    // A code of 0 would read as success to the callers.
    return code != 0 ? code : -1;
}

int decode(JpegDecode& job, DrawBmpModule& module, std::span<const std::uint8_t> data, JpegBmp& out) {
    prepareErrors(job);
    // Has to follow prepareErrors and precede the first library call, since a fatal error in any
    // call below jumps here and makes setjmp return nonzero. The job, module and output live
    // outside this frame, so they are still valid after the jump.
    if (setjmp(job.err.jump)) return failureCode(job);
    createDecompressor(job);
    jpeg_mem_src(&job.cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&job.cinfo, TRUE);
    jinit_draw_bmp(&job.cinfo, module, out.bits);
    jpeg_start_decompress(&job.cinfo);
    module.buffer = (*job.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&job.cinfo), JPOOL_IMAGE,
                                                  job.cinfo.output_width * job.cinfo.output_components, 1);
    while (job.cinfo.output_scanline < job.cinfo.output_height) {
        const JDIMENSION n = jpeg_read_scanlines(&job.cinfo, module.buffer, 1);
        module.putRows(n, job.cinfo.output_width);
    }
    // Must precede jpeg_finish_decompress, which releases the image pool and with it the scanline
    // buffer and any colour map read here.
    finish_draw_bmp(&job.cinfo, module, out);
    jpeg_finish_decompress(&job.cinfo);
    return 0;
}

int readSize(JpegDecode& job, std::span<const std::uint8_t> data, std::uint32_t& width, std::uint32_t& height) {
    prepareErrors(job);
    if (setjmp(job.err.jump)) return failureCode(job);
    createDecompressor(job);
    jpeg_mem_src(&job.cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&job.cinfo, TRUE);
    // Assigned after the header read, so a jump out of it leaves the zeros that jpegDataSize
    // stored.
    width = job.cinfo.image_width;
    height = job.cinfo.image_height;
    return 0;
}

}  // namespace

int jpegDataSize(std::span<const std::uint8_t> data, std::uint32_t& width, std::uint32_t& height) {
    width = height = 0;
    auto job = std::make_unique<JpegDecode>();
    const int rc = readSize(*job, data, width, height);
    if (job->created) jpeg_destroy_decompress(&job->cinfo);
    if (rc != 0) width = height = 0;
    return rc;
}

int jpegDataToBmp(std::span<const std::uint8_t> data, JpegBmp& out) {
    out = JpegBmp{};
    auto job = std::make_unique<JpegDecode>();
    DrawBmpModule module;
    int rc;
    try {
        // Allocating the pixel buffer in jinit_draw_bmp can throw rather than jump; the exception
        // is turned into a code so that the cleanup below still runs.
        rc = decode(*job, module, data, out);
    } catch (const std::bad_alloc&) {
        rc = JERR_OUT_OF_MEMORY;
    }
    if (job->created) jpeg_destroy_decompress(&job->cinfo);
    if (rc != 0) out = JpegBmp{};
    return rc;
}

int g_intfunJpegDataToDIB(std::span<const std::uint8_t> data, int zoom, int resolution, int imageDpi, int width,
                          int height, int stretch, int& outWidth, int& outHeight, Dib& out) {
    out = Dib{};
    JpegBmp bmp;
    if (jpegDataToBmp(data, bmp) != 0) return -3;
    const BitmapInfoHeader& h = bmp.info.bmiHeader;
    const auto size = drawnImageSize(h.biWidth, h.biHeight, zoom, resolution, imageDpi, width, height, stretch);
    if (!size) return -3;
    // The BMP file header is not carried over. The height is positive and the rows are bottom-up,
    // so prepareImageData has no corner to move for a JPEG.
    out.info = bmp.info;
    out.bits = std::move(bmp.bits);
    outWidth = size->width;
    outHeight = size->height;
    return 0;
}

}  // namespace rpt::image
