// libjpeg reports fatal errors through error_exit, which must not return. It jumps
// back to the setjmp of the running phase. The phases hold no C++ objects with
// destructors, so nothing is skipped by the jump; the image and the decompressor
// live in DecodeJpeg's own frame.

#include "platform/imagekit/JpegDecoder.h"

#include "platform/Progress.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace platform::imagekit {
namespace {

// Progressive files can hold any number of scans; no real picture needs this many.
constexpr int kMaxScans = 1000;
// What libjpeg's own pools take beside the coefficients of a file of several scans: a few
// rows of samples and blocks of the widest picture.
constexpr qint64 kPoolBytes = qint64(4) << 20;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool ownMessage = false; // the message is the program's, not libjpeg's
};

void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr, int) {} // warnings are not shown

qint64 ComponentBlocks(const jpeg_component_info& component) {
    return qint64(component.width_in_blocks) * component.height_in_blocks;
}

// What decoding a scan of these coefficient blocks costs: the share of the picture's blocks
// it decodes, counted in pixels of the picture. A scan of every component is one pass over
// the picture; a scan of the brightness of a colour picture with quartered colour two
// thirds of one.
qint64 ScanWork(const jpeg_decompress_struct& cinfo, qint64 scanBlocks) {
    qint64 allBlocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        allBlocks += ComponentBlocks(cinfo.comp_info[c]);
    }
    const qint64 pixels = qint64(cinfo.image_width) * cinfo.image_height;
    return allBlocks > 0 ? pixels * scanBlocks / allBlocks : pixels;
}

// Each scan of a progressive file is one more pass over its components' coefficients: the
// monitor charges it to the budget as it starts. The monitor also reports how far the
// decoding has come.
struct ProgressMonitor {
    jpeg_progress_mgr pub;
    ImageBudget* budget;
    int scansCharged;
};

void OnProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
    const char* refusal = nullptr;
    if (d->input_scan_number > kMaxScans) {
        refusal = "too many scans";
    }
    while (refusal == nullptr && monitor->scansCharged < d->input_scan_number) {
        qint64 blocks = 0;
        for (int c = 0; c < d->comps_in_scan; ++c) {
            blocks += ComponentBlocks(*d->cur_comp_info[c]);
        }
        if (!monitor->budget->TryChargeWork(ScanWork(*d, blocks))) {
            refusal = "its scans ask for too much work";
        }
        ++monitor->scansCharged;
    }
    if (refusal != nullptr) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "%s", refusal);
        err->ownMessage = true;
        std::longjmp(err->jump, 1);
    }
    // libjpeg's measure of how far it has come: its passes done, and the rows of this one.
    const jpeg_progress_mgr& passes = monitor->pub;
    ReportProgress(qint64(passes.completed_passes) * passes.pass_limit + passes.pass_counter,
                   qint64(passes.total_passes) * passes.pass_limit);
}

// The scans the data holds before the end of the picture, as far as its markers can be
// followed (at most the scans libjpeg reads), and the work of decoding them. Entropy-coded
// data runs up to the next marker that is neither a stuffed zero nor a restart.
struct Scans {
    qint64 count = 0;
    qint64 work = 0;
};

Scans CountScans(const QByteArray& data, const jpeg_decompress_struct& cinfo) {
    const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
    const size_t size = static_cast<size_t>(data.size());
    Scans scans;
    size_t at = 2; // after the start of the picture
    while (at + 4 <= size && p[at] == 0xFF) {
        const uint8_t marker = p[at + 1];
        if (marker == 0xFF) {
            ++at; // a fill byte
            continue;
        }
        if (marker == 0xD9) {
            break; // the end of the picture
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // no length follows
            continue;
        }
        const size_t length = size_t(p[at + 2]) << 8 | p[at + 3];
        if (length < 2) {
            break;
        }
        if (marker == 0xDA) {
            // The scan header names its components (libjpeg takes at most four), one
            // selector and one table byte each.
            const size_t components = at + 4 < size ? std::min<size_t>(p[at + 4], 4) : 0;
            qint64 blocks = 0;
            for (size_t i = 0; i < components && at + 5 + 2 * i < size; ++i) {
                for (int c = 0; c < cinfo.num_components; ++c) {
                    if (cinfo.comp_info[c].component_id == p[at + 5 + 2 * i]) {
                        blocks += ComponentBlocks(cinfo.comp_info[c]);
                        break;
                    }
                }
            }
            ++scans.count;
            scans.work += ScanWork(cinfo, blocks);
        }
        at += 2 + length;
        if (marker == 0xDA) {
            while (at + 1 < size &&
                   !(p[at] == 0xFF && p[at + 1] != 0 && (p[at + 1] < 0xD0 || p[at + 1] > 0xD7))) {
                ++at;
            }
        }
    }
    return scans;
}

// The memory libjpeg takes for the coefficients of the whole picture, which it holds when the
// file has several scans (a progressive file) until the last is read: a block of 64
// coefficients of two bytes for each 8 x 8 samples of each component, the blocks of a
// component rounded up to whole units of its sampling. 0 for a file of one scan.
qint64 CoefficientBytes(jpeg_decompress_struct* cinfo) {
    if (!jpeg_has_multiple_scans(cinfo)) {
        return 0;
    }
    const auto roundUp = [](qint64 blocks, int factor) {
        return factor > 0 ? (blocks + factor - 1) / factor * factor : blocks;
    };
    qint64 bytes = 0;
    for (int c = 0; c < cinfo->num_components; ++c) {
        const jpeg_component_info& component = cinfo->comp_info[c];
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                 roundUp(component.height_in_blocks, component.v_samp_factor) *
                 qint64(sizeof(JBLOCK));
    }
    return bytes;
}

bool ReadHeader(jpeg_decompress_struct* cinfo, ErrorManager* err, const QByteArray* data) {
    if (setjmp(err->jump)) {
        return false;
    }
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(data->constData()),
                 static_cast<unsigned long>(data->size()));
    jpeg_read_header(cinfo, TRUE);
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    return true;
}

bool ReadPixels(jpeg_decompress_struct* cinfo, ErrorManager* err, QImage* image) {
    if (setjmp(err->jump)) {
        return false;
    }
    jpeg_start_decompress(cinfo);
    if (static_cast<int>(cinfo->output_width) != image->width() ||
        static_cast<int>(cinfo->output_height) != image->height() ||
        cinfo->output_components != 4) {
        std::snprintf(err->message, sizeof err->message, "unexpected output layout");
        err->ownMessage = true;
        return false;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(cinfo->output_scanline));
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// Adobe writes CMYK inverted: each byte is 255 - ink. The product of the inverted
// ink and the inverted black gives the channel.
void CmykToRgb(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* px = reinterpret_cast<uchar*>(image.scanLine(y));
        auto* out = reinterpret_cast<QRgb*>(px);
        for (int x = 0; x < image.width(); ++x) {
            const int c = px[4 * x], m = px[4 * x + 1], yy = px[4 * x + 2], k = px[4 * x + 3];
            out[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
        }
    }
}

// What went wrong, in the user's words: libjpeg's error, or the program's own refusal
// (its message), or memory that libjpeg could not have (its message).
QString Explained(const ErrorManager& err) {
    if (!err.ownMessage) {
        switch (err.pub.msg_code) {
        case JERR_NO_SOI:
            return QStringLiteral("The file is not a JPEG picture.");
        case JERR_INPUT_EMPTY:
            return QStringLiteral("The file is empty.");
        case JERR_INPUT_EOF:
            return QStringLiteral("The JPEG file is damaged: it ends before its picture does.");
        case JERR_ARITH_NOTIMPL:
        case JERR_BAD_PRECISION:
        case JERR_CCIR601_NOTIMPL:
        case JERR_CONVERSION_NOTIMPL:
        case JERR_FRACT_SAMPLE_NOTIMPL:
        case JERR_NOTIMPL:
        case JERR_NOT_COMPILED:
            return QStringLiteral("The JPEG picture is stored in a way that cannot be read.");
        case JERR_OUT_OF_MEMORY:
        case JERR_NO_BACKING_STORE:
            break;
        default:
            // The rest are damage to the file's structure or its data.
            return QStringLiteral("The JPEG file is damaged: its picture cannot be read.");
        }
    }
    return QStringLiteral("The JPEG file cannot be read: %1.")
        .arg(QString::fromLocal8Bit(err.message));
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    ProgressMonitor progress{};
    explicit Decompressor(ImageBudget& budget) {
        cinfo.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = OnError;
        err.pub.emit_message = OnMessage;
        jpeg_create_decompress(&cinfo);
        // The whole-picture coefficients of a progressive file are libjpeg's largest
        // buffer, which DecodeJpegToCover checks against the working memory first; past
        // them and its pools libjpeg refuses the file instead of allocating.
        cinfo.mem->max_memory_to_use = long(budget.Limits().maxLibraryBytes + kPoolBytes);
        progress.pub.progress_monitor = OnProgress;
        progress.budget = &budget;
        cinfo.progress = &progress.pub;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    [[noreturn]] void Fail() const { throw ImageKitError(Explained(err)); }
};

} // namespace

QImage DecodeJpeg(const QByteArray& data, ImageBudget& budget) {
    return DecodeJpegToCover(data, budget, QSize(), nullptr);
}

QImage DecodeJpegToCover(const QByteArray& data, ImageBudget& budget, QSize cover, QSize* stored) {
    Decompressor d(budget);
    if (!ReadHeader(&d.cinfo, &d.err, &data)) {
        d.Fail();
    }
    // Every scan is a pass over the coefficients of its components. The scans the data
    // holds are charged before anything is allocated, so a file whose scans must pass the
    // budget is refused at once; the monitor charges only scans beyond them.
    if (budget.Limits().AcceptsSize(d.cinfo.image_width, d.cinfo.image_height)) {
        const Scans scans = CountScans(data, d.cinfo);
        if (scans.count > kMaxScans) {
            throw ImageKitError(QStringLiteral("The JPEG file cannot be read: too many scans."),
                                ImageKitError::Cause::Limit);
        }
        budget.ChargeWork(scans.work, "JPEG");
        d.progress.scansCharged = static_cast<int>(scans.count);
    }
    const qint64 width = d.cinfo.image_width, height = d.cinfo.image_height;
    budget.CheckSize(width, height, "JPEG");
    const qint64 coefficients = CoefficientBytes(&d.cinfo);
    if (coefficients > budget.Limits().maxLibraryBytes) {
        constexpr qint64 kMiB = qint64(1) << 20;
        throw ImageKitError(
            QStringLiteral("The progressive JPEG picture is too large to be read (%1 x %2 pixels "
                           "in %3 colour components): its scans need %4 MiB of working memory, "
                           "and at most %5 MiB can be used.")
                .arg(width)
                .arg(height)
                .arg(d.cinfo.num_components)
                .arg((coefficients + kMiB - 1) / kMiB)
                .arg(budget.Limits().maxLibraryBytes / kMiB),
            ImageKitError::Cause::Limit);
    }
    if (stored != nullptr) {
        *stored = QSize(int(width), int(height));
    }
    // libjpeg scales by 1/denominator, rounding the sides up.
    unsigned denominator = 1;
    for (unsigned next = 2; next <= 8 && !cover.isEmpty(); next *= 2) {
        if ((width + next - 1) / next < cover.width() ||
            (height + next - 1) / next < cover.height()) {
            break;
        }
        denominator = next;
    }
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = denominator;
    QImage image = budget.AllocateImage((width + denominator - 1) / denominator,
                                        (height + denominator - 1) / denominator,
                                        QImage::Format_RGB32, "JPEG");
    if (!ReadPixels(&d.cinfo, &d.err, &image)) {
        d.Fail();
    }
    if (d.cinfo.out_color_space == JCS_CMYK) {
        CmykToRgb(image);
    }
    return image;
}

} // namespace platform::imagekit
