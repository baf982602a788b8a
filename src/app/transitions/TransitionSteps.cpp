/*
 * Draws a transition run on the destination picture, one step at a time. The constructor fixes the
 * rectangle and a matching copy of the source; DrawStep then looks the effect up in a table built
 * at compile time and copies blocks of the source, scales it or blends it. The dissolve and the
 * first half of a fade blend into what the previous step left, and the other effects leave earlier
 * pixels standing, so steps must run in order from 1 to the step count. Finished pictures go to
 * the sink, whose refusal stops only the blends.
 */
#include "app/transitions/TransitionSteps.h"

#include "app/transitions/TransitionSink.h"
#include "common/Messages.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using namespace transitions;

constexpr unsigned kInsertingFrame = 60688; // "Inserting frame %d of %d ... "

enum class Kind {
    Appear,
    BlindsHorizontal,
    BlindsVertical,
    BoxIn,
    BoxOut,
    CoverLeft,
    CoverRight,
    CoverTop,
    CoverBottom,
    CoverTopLeft,
    CoverTopRight,
    CoverBottomLeft,
    CoverBottomRight,
    DoorCloseHorizontal,
    DoorCloseVertical,
    DoorOpenHorizontal,
    DoorOpenVertical,
    Dissolve,
    FadeToBlack,
    FadeToWhite,
    WipeLeft,
    WipeRight,
    WipeTop,
    WipeBottom,
};

// How a moving effect spreads its total over the steps; the members of a family of three
// come in this order.
enum class Easing { Plain, FastInSlowOut, SlowInFastOut };

struct Effect {
    Kind kind;
    Easing easing;
};

struct Family {
    Kind kind;
    int members;
};

// The order here defines the effect indexes: inserting or moving a family shifts the index of
// everything after it.
constexpr Family kFamilies[] = {
    {Kind::Appear, 1},
    {Kind::BlindsHorizontal, 1},
    {Kind::BlindsVertical, 1},
    {Kind::BoxIn, 1},
    {Kind::BoxOut, 1},
    {Kind::CoverLeft, 3},
    {Kind::CoverRight, 3},
    {Kind::CoverTop, 3},
    {Kind::CoverBottom, 3},
    {Kind::CoverTopLeft, 1},
    {Kind::CoverTopRight, 1},
    {Kind::CoverBottomLeft, 1},
    {Kind::CoverBottomRight, 1},
    {Kind::DoorCloseHorizontal, 3},
    {Kind::DoorCloseVertical, 3},
    {Kind::DoorOpenHorizontal, 3},
    {Kind::DoorOpenVertical, 3},
    {Kind::Dissolve, 1},
    {Kind::FadeToBlack, 1},
    {Kind::FadeToWhite, 1},
    {Kind::WipeLeft, 3},
    {Kind::WipeRight, 3},
    {Kind::WipeTop, 3},
    {Kind::WipeBottom, 3},
};

constexpr int CountEffects() {
    int count = 0;
    for (const Family& family : kFamilies) {
        count += family.members;
    }
    return count;
}
static_assert(CountEffects() == kEffectCount);

// The effects by index.
constexpr std::array<Effect, kEffectCount> kEffects = [] {
    std::array<Effect, kEffectCount> table{};
    int index = 0;
    for (const Family& family : kFamilies) {
        for (int member = 0; member < family.members; ++member) {
            // The member number is cast straight to Easing, so a family of three yields Plain,
            // FastInSlowOut, SlowInFastOut, and a family of one is Plain.
            table[index++] = {family.kind, Easing(member)};
        }
    }
    return table;
}();
// Ties the named blend constants to their table positions: five single effects, twelve covers,
// four corner covers and twelve doors take indexes 0 to 32, which puts the dissolve at 33.
static_assert(kEffects[kFadeDissolve].kind == Kind::Dissolve);
static_assert(kEffects[kFadeToBlack].kind == Kind::FadeToBlack);
static_assert(kEffects[kFadeToWhite].kind == Kind::FadeToWhite);
static_assert(kEffects[kEffectCount - 1].easing == Easing::SlowInFastOut);

// The amount moved after step k of n towards the total; every division drops the remainder.
int64_t Amount(int64_t total, int64_t k, int64_t n, Easing easing) {
    // All three curves reach exactly the total at k = n. For a total of 100 after step 1 of 5,
    // Plain gives 20, FastInSlowOut 100 - 64 = 36 and SlowInFastOut 4.
    switch (easing) {
    case Easing::FastInSlowOut:
        return total - (total * (n - k) * (n - k)) / (n * n);
    case Easing::SlowInFastOut:
        return (total * k * k) / (n * n);
    case Easing::Plain:
        break;
    }
    return (total * k) / n;
}

// Each byte of the result is over x alpha / 255 + under x (255 - alpha) / 255, rounded; out
// may be either input.
void BlendRow(const uchar* over, const uchar* under, uchar* out, int64_t bytes, int alpha) {
    // Alpha must lie in 0 to 255, or the weights no longer add up to 255 and the byte can wrap. At
    // 255 the result is exactly the upper byte, at 0 exactly the lower one. The pixel's own alpha
    // byte is blended like the colour bytes.
    const int rest = 255 - alpha;
    for (int64_t i = 0; i < bytes; ++i) {
        out[i] = uchar((over[i] * alpha + under[i] * rest + 127) / 255);
    }
}

QString InsertingFrameText(int number, int count) {
    QString text = platform::StringTable::Text(kInsertingFrame);
    // Each pass fills the first placeholder still left, so the number must come before the count.
    // A text without placeholders is returned as it is.
    for (const int value : {number, count}) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at >= 0) {
            text.replace(at, 2, QString::number(value));
        }
    }
    return text;
}

// Both colours carry a full alpha byte, so fading an opaque picture keeps it opaque.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

} // namespace

// Holds a reference to the destination, which must outlive this object and keep its size and
// 32-bit format between steps, because the rectangle is worked out only once, here.
clsTransitionSteps::clsTransitionSteps(const TransitionParams& params, QImage& destination,
                                       const QImage& source)
    : m_effect(ClampEffect(params.effect)), m_steps(GetSpeedStepCount(params.speed)),
      m_destination(destination) {
    switch (m_destination.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        m_destination.convertTo(QImage::Format_RGB32);
        break;
    }
    const int64_t x = params.left;
    const int64_t y = params.top;
    // An early return leaves the rectangle at zero size. Steps can still be run then: they change
    // no pixels, though effects other than the blinds still hand the picture to the sink.
    if (x < 0 || y < 0 || m_destination.isNull()) {
        return;
    }
    // The subtraction is done in 64 bits, so extreme rectangle coordinates cannot overflow before
    // the cut.
    const int64_t w =
        std::min({int64_t(params.right) - x, m_destination.width() - x, int64_t(source.width())});
    const int64_t h = std::min(
        {int64_t(params.bottom) - y, m_destination.height() - y, int64_t(source.height())});
    if (w <= 0 || h <= 0) {
        return;
    }
    // Cropping and converting once lets later steps copy raw pixels row by row without checking
    // sizes or formats. The rectangle is stored only after this succeeds, so a failed copy leaves
    // an empty run.
    m_source = source.copy(0, 0, int(w), int(h)).convertToFormat(m_destination.format());
    if (m_source.isNull()) {
        ShowOutOfMemoryMessage();
        return;
    }
    m_x = x;
    m_y = y;
    m_w = w;
    m_h = h;
}

bool clsTransitionSteps::DrawStep(int k, TransitionSink& sink) {
    switch (kEffects[m_effect].kind) {
    case Kind::Dissolve:
        // The dissolve shows its own progress for each sub-step, so none is shown here.
        return DrawDissolveStep(k, sink);
    case Kind::FadeToBlack:
        ShowProgress(sink, k, m_steps, k);
        return DrawFadeStep(k, sink, kBlack);
    case Kind::FadeToWhite:
        ShowProgress(sink, k, m_steps, k);
        return DrawFadeStep(k, sink, kWhite);
    default:
        ShowProgress(sink, k, m_steps, k);
        DrawGeometricStep(k, sink);
        return true;
    }
}

void clsTransitionSteps::ShowProgress(TransitionSink& sink, int number, int count, int k) const {
    // The position depends on the step alone: with 5 steps it runs 18, 36, 54, 72, 90.
    sink.ProgressStep(InsertingFrameText(number, count), (k * 90) / m_steps);
}

void clsTransitionSteps::DrawGeometricStep(int k, TransitionSink& sink) {
    if (kEffects[m_effect].kind == Kind::Appear) {
        DrawAppearStep(k);
    } else {
        std::vector<Part> parts;
        if (!GetParts(k, parts)) {
            return;
        }
        for (const Part& part : parts) {
            CopyPart(part);
        }
    }
    // Only the blends care whether the picture was kept.
    sink.TakePicture(m_destination);
}

clsTransitionSteps::Part clsTransitionSteps::InPlace(int64_t left, int64_t top, int64_t width,
                                                     int64_t height) const {
    // The source offset equals the offset within the rectangle, so the block appears where it will
    // finally stay.
    return {left, top, width, height, left - m_x, top - m_y};
}

bool clsTransitionSteps::GetParts(int k, std::vector<Part>& parts) const {
    const Effect effect = kEffects[m_effect];
    const int64_t n = m_steps;
    const int64_t x = m_x, y = m_y, w = m_w, h = m_h;
    const int64_t hw = w / 2, hh = h / 2;
    const auto amount = [&](int64_t total) { return Amount(total, k, n, effect.easing); };
    switch (effect.kind) {
    case Kind::BlindsHorizontal:
    case Kind::BlindsVertical: {
        const bool rows = effect.kind == Kind::BlindsHorizontal;
        const int64_t extent = rows ? h : w;
        // Dividing by 8 and then by n can give zero early on: an extent of 40 in 10 steps gives 5
        // / 10 = 0 at step 1, so nothing is drawn, and 10 / 10 = 1 at step 2.
        const int64_t band = ((extent * k) / 8) / n;
        if (band < 1) {
            return false;
        }
        for (int64_t i = 0; i < 8; ++i) {
            // Each start is computed from the full extent, so rounding does not build up: 100
            // pixels give 0, 12, 25, 37, 50 and so on.
            const int64_t start = (extent * i) / 8;
            parts.push_back(rows ? InPlace(x, y + start, w, band) : InPlace(x + start, y, band, h));
        }
        return true;
    }
    case Kind::BoxIn: {
        // The side strips take the full height and the top and bottom strips fit between them, so
        // no pixel is copied twice. With w = 200 at step 1 of 5, a is 20 and the middle strips are
        // 160 wide.
        const int64_t a = (hw * k) / n, b = (hh * k) / n;
        parts = {InPlace(x, y, a, h), InPlace(x + w - a, y, a, h), InPlace(x + a, y, w - 2 * a, b),
                 InPlace(x + a, y + h - b, w - 2 * a, b)};
        return true;
    }
    case Kind::BoxOut: {
        const int64_t a = (hw * k) / n, b = (hh * k) / n;
        // The box grows from the centre by a to each side and b up and down.
        parts = {InPlace(x + hw - a, y + hh - b, 2 * a, 2 * b)};
        return true;
    }
    case Kind::CoverLeft: {
        // The source slides in with its right edge leading: with w = 100 and s = 20, destination
        // columns 0 to 19 show source columns 80 to 99.
        const int64_t s = amount(w);
        parts = {{x, y, s, h, w - s, 0}};
        return true;
    }
    case Kind::CoverRight: {
        const int64_t s = amount(w);
        // Here the left edge leads, so the source offset stays 0 while the block's start moves
        // left.
        parts = {{x + w - s, y, s, h, 0, 0}};
        return true;
    }
    case Kind::CoverTop: {
        const int64_t s = amount(h);
        parts = {{x, y, w, s, 0, h - s}};
        return true;
    }
    case Kind::CoverBottom: {
        const int64_t s = amount(h);
        parts = {{x, y + h - s, w, s, 0, 0}};
        return true;
    }
    case Kind::CoverTopLeft:
    case Kind::CoverTopRight:
    case Kind::CoverBottomLeft:
    case Kind::CoverBottomRight: {
        const int64_t c = (w * k) / n, r = (h * k) / n;
        const bool left = effect.kind == Kind::CoverTopLeft || effect.kind == Kind::CoverBottomLeft;
        const bool top = effect.kind == Kind::CoverTopLeft || effect.kind == Kind::CoverTopRight;
        // The block grows from one corner. Only a picture entering from the left or top needs a
        // source offset, since its far edge leads; from the right or bottom its pixel (0, 0)
        // leads.
        parts = {
            {left ? x : x + w - c, top ? y : y + h - r, c, r, left ? w - c : 0, top ? h - r : 0}};
        return true;
    }
    case Kind::DoorCloseHorizontal: {
        // Two strips grow inwards from opposite edges, each up to half the extent; the opening
        // doors below grow one strip outwards from the middle instead.
        const int64_t s = amount(hw);
        parts = {InPlace(x, y, s, h), InPlace(x + w - s, y, s, h)};
        return true;
    }
    case Kind::DoorCloseVertical: {
        const int64_t s = amount(hh);
        parts = {InPlace(x, y, w, s), InPlace(x, y + h - s, w, s)};
        return true;
    }
    case Kind::DoorOpenHorizontal: {
        const int64_t s = amount(hw);
        parts = {InPlace(x + hw - s, y, 2 * s, h)};
        return true;
    }
    case Kind::DoorOpenVertical: {
        const int64_t s = amount(hh);
        parts = {InPlace(x, y + hh - s, w, 2 * s)};
        return true;
    }
    case Kind::WipeLeft:
        // Unlike a cover, a wipe does not move the picture: the new pixels are uncovered in their
        // final places.
        parts = {InPlace(x, y, amount(w), h)};
        return true;
    case Kind::WipeRight: {
        const int64_t s = amount(w);
        parts = {InPlace(x + w - s, y, s, h)};
        return true;
    }
    case Kind::WipeTop:
        parts = {InPlace(x, y, w, amount(h))};
        return true;
    case Kind::WipeBottom: {
        const int64_t s = amount(h);
        parts = {InPlace(x, y + h - s, w, s)};
        return true;
    }
    default:
        // The scaled and blended effects have drawing methods of their own and never need parts.
        return false;
    }
}

// Every part lies inside the rectangle and its source inside the source picture.
void clsTransitionSteps::CopyPart(const Part& part) {
    // Empty parts are normal in early steps: a slow start over 10 pixels in 5 steps moves 10 / 25
    // = 0 at step 1.
    if (part.width <= 0 || part.height <= 0) {
        return;
    }
    for (int64_t row = 0; row < part.height; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(m_source.constScanLine(int(part.v + row)));
        // scanLine detaches the image when another QImage shares its pixels, so a shared copy kept
        // elsewhere is not painted over.
        auto* to = reinterpret_cast<QRgb*>(m_destination.scanLine(int(part.top + row)));
        std::memcpy(to + part.left, from + part.u, size_t(part.width) * sizeof(QRgb));
    }
}

void clsTransitionSteps::DrawAppearStep(int k) {
    // Half sizes grow and are doubled below, keeping the picture centred. With a width of 200 at
    // step 1 of 5, a is 20: the whole source is shrunk to 40 columns, starting at column 80 of the
    // rectangle.
    const int64_t a = ((m_w / 2) * k) / m_steps;
    const int64_t b = ((m_h / 2) * k) / m_steps;
    if (a <= 0 || b <= 0) {
        return;
    }
    // The smooth scaling averages the pixels it shrinks, as halftone stretching does.
    const QImage scaled =
        m_source.scaled(int(2 * a), int(2 * b), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(m_destination.format());
    // A failed scaling skips only this step's drawing; the caller still hands the unchanged
    // picture on and the run continues.
    if (scaled.isNull()) {
        ShowOutOfMemoryMessage();
        return;
    }
    const int64_t left = m_x + m_w / 2 - a;
    const int64_t top = m_y + m_h / 2 - b;
    for (int row = 0; row < scaled.height(); ++row) {
        std::memcpy(reinterpret_cast<QRgb*>(m_destination.scanLine(int(top + row))) + left,
                    scaled.constScanLine(row), size_t(scaled.width()) * sizeof(QRgb));
    }
}

bool clsTransitionSteps::DrawDissolveStep(int k, TransitionSink& sink) {
    const int count = 2 * m_steps;
    for (int number = 2 * k - 1; number <= 2 * k; ++number) {
        ShowProgress(sink, number, count, k);
        // The opacity grows with the square of the sub-step number and applies to the already
        // mixed picture. With 5 steps it starts at 255 / 100 = 2 and ends at 255, which leaves
        // exactly the source.
        BlendSourceOverDestination((number * number * 255) / (count * count));
        if (!sink.TakePicture(m_destination)) {
            return false;
        }
    }
    return true;
}

bool clsTransitionSteps::DrawFadeStep(int k, TransitionSink& sink, QRgb color) {
    const int n = m_steps;
    const int unit = 255 / n;
    ShowProgress(sink, 2 * k, 2 * n, k);
    // The middle step, for even and odd counts alike: step 5 of 10, or step 3 of 5. It makes one
    // picture instead of two.
    if (2 * k == n || 2 * k == n + 1) {
        BlendOverColor(nullptr, color, 0); // the colour alone
        return sink.TakePicture(m_destination);
    }
    // The first half fades the picture as it stands towards the colour, the second half
    // brings the new picture up out of it; each step in two sub-steps.
    const bool firstHalf = 2 * k < n;
    // With 5 steps the unit is 51: steps 1 and 2 use opacities 255, 204 and 153, 102, and steps 4
    // and 5 use 102, 153 and 204, 255. Rounding down both terms keeps the sum within 255, as
    // BlendRow requires.
    const int alpha = firstHalf ? ((n - 2 * k + 1) * 255) / n + unit : ((2 * k - n - 1) * 255) / n;
    // In the first half the picture is blended with itself as already faded, so the opacities
    // multiply: after 255, 204, 153 and 102 about 19 per cent of the old picture is left. The
    // second half starts afresh from the source each time.
    const QImage* over = firstHalf ? nullptr : &m_source;
    for (const int opacity : {alpha, firstHalf ? alpha - unit : alpha + unit}) {
        BlendOverColor(over, color, opacity);
        if (!sink.TakePicture(m_destination)) {
            return false;
        }
    }
    return true;
}

void clsTransitionSteps::BlendOverColor(const QImage* over, QRgb color, int alpha) {
    // One row of the colour serves as the lower layer for every row of the rectangle.
    const std::vector<QRgb> field(size_t(m_w), color);
    const auto* under = reinterpret_cast<const uchar*>(field.data());
    for (int64_t row = 0; row < m_h; ++row) {
        uchar* to = m_destination.scanLine(int(m_y + row)) + m_x * int64_t(sizeof(QRgb));
        // Without an upper picture the destination row is both input and output, which BlendRow
        // allows because it reads each byte before writing it.
        const uchar* from = over ? over->constScanLine(int(row)) : to;
        BlendRow(from, under, to, m_w * int64_t(sizeof(QRgb)), alpha);
    }
}

void clsTransitionSteps::BlendSourceOverDestination(int alpha) {
    for (int64_t row = 0; row < m_h; ++row) {
        uchar* to = m_destination.scanLine(int(m_y + row)) + m_x * int64_t(sizeof(QRgb));
        // The destination row is the lower layer and the output at once, so repeated calls
        // accumulate.
        BlendRow(m_source.constScanLine(int(row)), to, to, m_w * int64_t(sizeof(QRgb)), alpha);
    }
}
