#include "platform/chartlib/render/chart_raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace chartlib::raster {

// ---- column spans ----------------------------------------------------------------------------

void ColumnSpans::Reset(int left, int width)
{
    FLeft = left;
    FLo.assign(std::size_t(std::max(0, width)), INT_MAX);
    FHi.assign(std::size_t(std::max(0, width)), INT_MIN);
}

void ColumnSpans::Clear(int left, int right)
{
    for (int x = left; x <= right; ++x) {
        FLo[std::size_t(x - FLeft)] = INT_MAX;
        FHi[std::size_t(x - FLeft)] = INT_MIN;
    }
}

// ---- bars ------------------------------------------------------------------------------------

void FillRects(const Target &t, std::span<const QRect> rects, std::uint32_t rgb, ColumnSpans &drawn)
{
    const std::uint32_t pixel = 0xFF000000u | rgb;
    for (const QRect &rect : rects) {
        const QRect n = rect.width() < 0 || rect.height() < 0 ? rect.normalized() : rect;
        if (n.isEmpty())
            continue;
        // Within the clip (the bars of a trace are many and narrow: no call for each).
        const int left = std::max(n.left(), t.clip.left()),
                  right = std::min(n.right(), t.clip.right());
        const int top = std::max(n.top(), t.clip.top()),
                  bottom = std::min(n.bottom(), t.clip.bottom());
        if (left > right || top > bottom)
            continue;
        for (int x = left; x <= right; ++x)
            drawn.Add(x, top, bottom);
        std::uint32_t *row = t.pixels + std::ptrdiff_t(top) * t.stride + left;
        if (left == right) {
            for (int y = top; y <= bottom; ++y, row += t.stride)
                *row = pixel;
        } else {
            for (int y = top; y <= bottom; ++y, row += t.stride)
                std::fill_n(row, right - left + 1, pixel);
        }
    }
}

// ---- antialiased line ------------------------------------------------------------------------

namespace {

// Each 8-bit channel of x times a / 255, rounded (two channels in each half of the word).
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xFF00FFu) * a;
    t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    x = ((x >> 8) & 0xFF00FFu) * a;
    x = (x + ((x >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return x | t;
}

// 16.16 fixed-point quotient of two 26.6 values.
inline int FixedDiv(int x, int y)
{
    if (x > 0x7FFF || x < -0x7FFF)
        return int(std::int64_t(x) * (1 << 16) / y);
    return x * (1 << 16) / y;
}

// Pixels p[0] and p[1] blended at coverages c0 and c1 over them: color[c] + ByteMul(p, 255 - c)
// each, the two at once where the processor has SSE2 (the same arithmetic in 16-bit lanes).
inline void BlendPair(std::uint32_t *p, std::uint32_t c0, std::uint32_t c1,
                      const std::uint32_t *color)
{
#if defined(__SSE2__)
    __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)),
                                  _mm_setzero_si128());
    const auto i0 = short(255 - c0), i1 = short(255 - c1);
    __m128i t = _mm_mullo_epi16(d, _mm_set_epi16(i1, i1, i1, i1, i0, i0, i0, i0));
    t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)),
                       8);
    t = _mm_add_epi32(_mm_packus_epi16(t, t), _mm_set_epi32(0, 0, int(color[c1]), int(color[c0])));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p), t);
#else
    p[0] = color[c0] + ByteMul(p[0], 255 - c0);
    p[1] = color[c1] + ByteMul(p[1], 255 - c1);
#endif
}

constexpr int kCapBegin = 1, kCapEnd = 2;

inline int SwapCaps(int caps)
{
    return ((caps & kCapBegin) << 1) | ((caps & kCapEnd) >> 1);
}

// One line drawing: the colour blended at each coverage (source-over of an opaque colour), the
// clip, the bars to leave out and the record of what was drawn.
class LineDrawer {
public:
    LineDrawer(const Target &t, std::uint32_t rgb, const ColumnSpans *skip, ColumnSpans &drawn)
        : FT(t), FSkip(skip), FDrawn(drawn), FLeft(t.clip.left()), FRight(t.clip.right()),
          FTop(t.clip.top()), FBottom(t.clip.bottom()), FXMin(-1.0), FXMax(t.width + 1.0),
          FYMin(-1.0), FYMax(t.height + 1.0)
    {
        for (std::uint32_t c = 0; c < 256; ++c)
            FColor[c] = ByteMul(0xFF000000u | rgb, c);
    }

    void Polyline(std::span<const QPointF> points)
    {
        const std::size_t n = points.size();
        if (n < 2)
            return;
        // A polyline that ends where it starts is drawn as a closed one: without caps.
        const bool closed = points[0] == points[n - 1];
        // A segment draws no further than two columns beyond its ends (its caps and the pixel
        // pair of each row): those wholly left or right of the clip are passed over.
        const double left = FLeft - 4.0, right = FRight + 4.0;
        for (std::size_t i = 1; i < n; ++i) {
            const double x0 = points[i - 1].x(), x1 = points[i].x();
            if ((x0 < left && x1 < left) || (x0 > right && x1 > right))
                continue;
            int caps = 0;
            if (!closed)
                caps = (i == 1 ? kCapBegin : 0) | (i == n - 1 ? kCapEnd : 0);
            Line(x0, points[i - 1].y(), x1, points[i].y(), caps);
        }
    }

private:
    // The pixel (x, y) inside the clip: blended at coverage c unless a bar covers it.
    inline void Blend(int x, int y, std::uint32_t c)
    {
        if (FSkip && FSkip->Contains(x, y))
            return;
        FDrawn.Add(x, y, y);
        std::uint32_t &p = FT.pixels[std::ptrdiff_t(y) * FT.stride + x];
        p = FColor[c] + ByteMul(p, 255 - c);
    }
    inline void Pixel(int x, int y, std::uint32_t c)
    {
        if (x < FLeft || x > FRight || y < FTop || y > FBottom)
            return;
        Blend(x, y, c);
    }

    // Rows y .. y + n - 1 of column cx of a steep line, whose x is x0 at row y and grows by
    // xinc a row; at coverage a (right) or 255 - a, except under a bar.
    void Column(int cx, int y, int n, int x0, int xinc, bool right)
    {
        if (cx < FLeft || cx > FRight)
            return;
        int lo = y, hi = y + n - 1;
        auto rows = [&](int from, int to) {
            if (from > to)
                return;
            FDrawn.Add(cx, from, to);
            std::uint32_t *p = FT.pixels + std::ptrdiff_t(from) * FT.stride + cx;
            int xr = x0 + (from - y) * xinc;
            for (int r = from; r <= to; ++r, p += FT.stride, xr += xinc) {
                const std::uint32_t a = std::uint8_t(xr >> 8), c = right ? a : 255 - a;
                *p = FColor[c] + ByteMul(*p, 255 - c);
            }
        };
        if (FSkip && !FSkip->Empty(cx) && FSkip->Hi(cx) >= lo && FSkip->Lo(cx) <= hi) {
            rows(lo, FSkip->Lo(cx) - 1);
            rows(FSkip->Hi(cx) + 1, hi);
        } else {
            rows(lo, hi);
        }
    }

    // Columns cx and cx + 1 of a steep line over rows y .. y + n - 1 (see Column): the two
    // pixels of a row together where both columns lie in the clip and no bar covers them.
    void Pair(int cx, int y, int n, int x0, int xinc)
    {
        const int lo = y, hi = y + n - 1;
        auto covered = [&](int x) {
            return FSkip && !FSkip->Empty(x) && FSkip->Hi(x) >= lo && FSkip->Lo(x) <= hi;
        };
        if (cx < FLeft || cx + 1 > FRight || covered(cx) || covered(cx + 1)) {
            Column(cx, y, n, x0, xinc, false);
            Column(cx + 1, y, n, x0, xinc, true);
            return;
        }
        FDrawn.Add(cx, lo, hi);
        FDrawn.Add(cx + 1, lo, hi);
        std::uint32_t *p = FT.pixels + std::ptrdiff_t(lo) * FT.stride + cx;
        for (int r = lo, xr = x0; r <= hi; ++r, p += FT.stride, xr += xinc) {
            const std::uint32_t a = std::uint8_t(xr >> 8);
            BlendPair(p, 255 - a, a, FColor);
        }
    }

    // Cuts the line to the image and a pixel around it; true when nothing of it is left.
    bool ClipLine(double &x1, double &y1, double &x2, double &y2) const
    {
        if (x1 < FXMin) {
            if (x2 <= FXMin)
                return true;
            y1 += (y2 - y1) / (x2 - x1) * (FXMin - x1);
            x1 = FXMin;
        } else if (x1 > FXMax) {
            if (x2 >= FXMax)
                return true;
            y1 += (y2 - y1) / (x2 - x1) * (FXMax - x1);
            x1 = FXMax;
        }
        if (x2 < FXMin) {
            y2 += (y2 - y1) / (x2 - x1) * (FXMin - x2);
            x2 = FXMin;
        } else if (x2 > FXMax) {
            y2 += (y2 - y1) / (x2 - x1) * (FXMax - x2);
            x2 = FXMax;
        }
        if (y1 < FYMin) {
            if (y2 <= FYMin)
                return true;
            x1 += (x2 - x1) / (y2 - y1) * (FYMin - y1);
            y1 = FYMin;
        } else if (y1 > FYMax) {
            if (y2 >= FYMax)
                return true;
            x1 += (x2 - x1) / (y2 - y1) * (FYMax - y1);
            y1 = FYMax;
        }
        if (y2 < FYMin) {
            x2 += (x2 - x1) / (y2 - y1) * (FYMin - y2);
            y2 = FYMin;
        } else if (y2 > FYMax) {
            x2 += (x2 - x1) / (y2 - y1) * (FYMax - y2);
            y2 = FYMax;
        }
        return false;
    }

    // One segment: in 26.6 fixed point, a pixel pair per row (steep) or per column (flat),
    // weighted by where the line crosses it; the end pixels by how much of them it covers.
    void Line(double rx1, double ry1, double rx2, double ry2, int caps)
    {
        if (ClipLine(rx1, ry1, rx2, ry2))
            return;
        int x1 = int(rx1 * 64.0), y1 = int(ry1 * 64.0), x2 = int(rx2 * 64.0), y2 = int(ry2 * 64.0);
        const int dx = x2 - x1, dy = y2 - y1;
        if (std::abs(dx) < std::abs(dy)) { // steep: one step a row
            const int xinc = FixedDiv(dx, dy);
            if (y1 > y2) {
                std::swap(y1, y2);
                std::swap(x1, x2);
                caps = SwapCaps(caps);
            }
            int x = (x1 - 32) * (1 << 10);
            x -= (((y1 & 63) - 32) * xinc) >> 6;
            if (caps & kCapBegin) {
                y1 -= 32;
                x -= xinc >> 1;
            }
            if (caps & kCapEnd)
                y2 += 32;
            int y = y1 >> 6;
            const int ys = y2 >> 6;
            int alphaStart, alphaEnd;
            if (y == ys) {
                alphaStart = y2 - y1;
                alphaEnd = 0;
            } else {
                alphaStart = 64 - (y1 & 63);
                alphaEnd = y2 & 63;
            }
            std::uint32_t a = std::uint8_t(x >> 8);
            Pixel(x >> 16, y, (255 - a) * alphaStart >> 6);
            Pixel((x >> 16) + 1, y, a * alphaStart >> 6);
            x += xinc;
            ++y;
            // The rows between, as far as they lie in the clip.
            const int from = std::max(y, FTop), to = std::min(ys, FBottom + 1);
            if (from < to) {
                x += (from - y) * xinc;
                y = from;
                while (y < to) {
                    // The rows that stay in one column pair: the left pixel of each gets
                    // 255 - a, the right one a.
                    const int xi = x >> 16;
                    int n = to - y;
                    if (xinc > 0)
                        n = std::min(n, ((xi + 1) * 65536 - 1 - x) / xinc + 1);
                    else if (xinc < 0)
                        n = std::min(n, (x - xi * 65536) / -xinc + 1);
                    Pair(xi, y, n, x, xinc);
                    x += n * xinc;
                    y += n;
                }
            }
            x += (ys - y) * xinc; // to the last row, wherever the clip ended
            y = ys;
            if (alphaEnd) {
                a = std::uint8_t(x >> 8);
                Pixel(x >> 16, y, (255 - a) * alphaEnd >> 6);
                Pixel((x >> 16) + 1, y, a * alphaEnd >> 6);
            }
        } else { // flat: one step a column
            if (dx == 0)
                return;
            const int yinc = FixedDiv(dy, dx);
            if (x1 > x2) {
                std::swap(x1, x2);
                std::swap(y1, y2);
                caps = SwapCaps(caps);
            }
            int y = (y1 - 32) * (1 << 10);
            y -= (((x1 & 63) - 32) * yinc) >> 6;
            if (caps & kCapBegin) {
                x1 -= 32;
                y -= yinc >> 1;
            }
            if (caps & kCapEnd)
                x2 += 32;
            int x = x1 >> 6;
            const int xs = x2 >> 6;
            int alphaStart, alphaEnd;
            if (x == xs) {
                alphaStart = x2 - x1;
                alphaEnd = 0;
            } else {
                alphaStart = 64 - (x1 & 63);
                alphaEnd = x2 & 63;
            }
            std::uint32_t a = std::uint8_t(y >> 8);
            Pixel(x, y >> 16, (255 - a) * alphaStart >> 6);
            Pixel(x, (y >> 16) + 1, a * alphaStart >> 6);
            y += yinc;
            ++x;
            const int from = std::max(x, FLeft), to = std::min(xs, FRight + 1);
            if (from < to) {
                y += (from - x) * yinc;
                x = from;
                for (; x < to; ++x) {
                    a = std::uint8_t(y >> 8);
                    const int yi = y >> 16;
                    if (yi >= FTop && yi <= FBottom)
                        Blend(x, yi, 255 - a);
                    if (yi + 1 >= FTop && yi + 1 <= FBottom)
                        Blend(x, yi + 1, a);
                    y += yinc;
                }
            }
            y += (xs - x) * yinc; // to the last column, wherever the clip ended
            x = xs;
            if (alphaEnd) {
                a = std::uint8_t(y >> 8);
                Pixel(x, y >> 16, (255 - a) * alphaEnd >> 6);
                Pixel(x, (y >> 16) + 1, a * alphaEnd >> 6);
            }
        }
    }

    const Target &FT;
    const ColumnSpans *FSkip;
    ColumnSpans &FDrawn;
    const int FLeft, FRight, FTop, FBottom;
    const double FXMin, FXMax, FYMin, FYMax;
    std::uint32_t FColor[256];
};

} // namespace

void AntialiasedPolyline(const Target &t, std::span<const QPointF> points, std::uint32_t rgb,
                         const ColumnSpans *skip, ColumnSpans &drawn)
{
    if (t.clip.isEmpty())
        return;
    LineDrawer(t, rgb, skip, drawn).Polyline(points);
}

// ---- stroked line ---------------------------------------------------------------------------

namespace {

// A piece of a stroked line: the points within radius of the segment from a to b (a disc when
// they are the same), in device pixels, with what the coverage of a pixel needs of it.
struct Capsule {
    double ax, ay, dx, dy, length; // (dx, dy): unit direction; (1, 0) for a disc
    double left, right, top, bottom;
};

// A point brought within a few million pixels: what a line to a far point shows inside an image
// stays as it was, and every length and coverage stays finite.
QPointF Near(QPointF p)
{
    constexpr double kFar = 4e6;
    return {std::clamp(p.x(), -kFar, kFar), std::clamp(p.y(), -kFar, kFar)};
}

Capsule MakeCapsule(QPointF a, QPointF b, double radius)
{
    a = Near(a);
    b = Near(b);
    Capsule c{};
    c.ax = a.x();
    c.ay = a.y();
    const double ex = b.x() - a.x(), ey = b.y() - a.y();
    c.length = std::sqrt(ex * ex + ey * ey);
    if (c.length > 0.0) {
        c.dx = ex / c.length;
        c.dy = ey / c.length;
    } else {
        c.dx = 1.0;
        c.dy = 0.0;
    }
    c.left = std::min(a.x(), b.x()) - radius;
    c.right = std::max(a.x(), b.x()) + radius;
    c.top = std::min(a.y(), b.y()) - radius;
    c.bottom = std::max(a.y(), b.y()) + radius;
    return c;
}

// The capsules of one trace: each piece's segments, each dash's when it has a pattern.
class CapsuleBuilder {
public:
    // Dashes are made only within box (the image and a margin), the pattern followed from the
    // start of each piece wherever it lies.
    CapsuleBuilder(double width, const std::vector<double> &dashes, const QRectF &box,
                   std::vector<Capsule> &out)
        : FRadius(width / 2.0 + 0.5), FBox(box), FOut(out)
    {
        // Each dash is drawn with round ends half a width long; a line a pixel wide has
        // none (as QPainter's cosmetic dashes), so its dashes are drawn a width shorter.
        const double shorten = width <= 1.0 ? width : 0.0;
        for (std::size_t k = 0; k < dashes.size(); ++k)
            FPattern.push_back(std::max(0.0, dashes[k] * width + (k % 2 ? shorten : -shorten)));
        for (double d : FPattern)
            FTotal += d;
        if (!(FTotal > 0.0) || FPattern.size() % 2)
            FPattern.clear();
    }

    void Piece(std::span<const QPointF> points)
    {
        if (points.empty())
            return;
        if (points.size() == 1 || FPattern.empty()) {
            bool any = false;
            for (std::size_t i = 1; i < points.size(); ++i)
                if (points[i] != points[i - 1] && Finite(points[i - 1], points[i])) {
                    FOut.push_back(MakeCapsule(points[i - 1], points[i], FRadius));
                    any = true;
                }
            if (!any && Finite(points[0], points[0]))
                FOut.push_back(MakeCapsule(points[0], points[0], FRadius)); // a dot
            return;
        }
        // Along the pattern from the piece's start: the dashes that are on, within the box.
        FDash = 0;
        FLeft = FPattern[0];
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (!Finite(points[i - 1], points[i]))
                continue;
            const QPointF a = Near(points[i - 1]), b = Near(points[i]);
            const double ex = b.x() - a.x(), ey = b.y() - a.y();
            const double length = std::sqrt(ex * ex + ey * ey);
            double from = 0.0, to = 1.0;
            if (!(length > 0.0))
                continue;
            if (!Inside(a, b, from, to)) {
                Advance(length);
                continue;
            }
            Advance(from * length);
            Dashes(a + (b - a) * from, a + (b - a) * to, (to - from) * length);
            Advance((1.0 - to) * length);
        }
    }

private:
    // The part from .. to (of 0 .. 1) of the segment from a to b that lies in the box; false
    // when none does.
    bool Inside(QPointF a, QPointF b, double &from, double &to) const
    {
        const double d[2] = {b.x() - a.x(), b.y() - a.y()};
        const double p[2] = {a.x(), a.y()};
        const double lo[2] = {FBox.left(), FBox.top()}, hi[2] = {FBox.right(), FBox.bottom()};
        for (int k = 0; k < 2; ++k) {
            if (d[k] == 0.0) {
                if (p[k] < lo[k] || p[k] > hi[k])
                    return false;
                continue;
            }
            double t0 = (lo[k] - p[k]) / d[k], t1 = (hi[k] - p[k]) / d[k];
            if (t0 > t1)
                std::swap(t0, t1);
            from = std::max(from, t0);
            to = std::min(to, t1);
        }
        return from < to;
    }
    // Moves along the pattern by a length without drawing.
    void Advance(double length)
    {
        if (length < FLeft) {
            FLeft -= length;
            return;
        }
        length -= FLeft;
        FDash = (FDash + 1) % FPattern.size();
        FLeft = FPattern[FDash];
        length = std::fmod(length, FTotal);
        while (length >= FLeft) {
            length -= FLeft;
            FDash = (FDash + 1) % FPattern.size();
            FLeft = FPattern[FDash];
        }
        FLeft -= length;
    }
    // The dashes along the segment from a to b, of the given length, from where the pattern
    // stands.
    void Dashes(QPointF a, QPointF b, double length)
    {
        const QPointF dir = (b - a) / length;
        while (length > 0.0) {
            const double step = std::min(length, FLeft);
            const QPointF c = a + dir * step;
            if (FDash % 2 == 0)
                FOut.push_back(MakeCapsule(a, c, FRadius));
            a = c;
            length -= step;
            FLeft -= step;
            if (FLeft <= 0.0) {
                FDash = (FDash + 1) % FPattern.size();
                FLeft = FPattern[FDash];
            }
        }
    }

private:
    static bool Finite(QPointF a, QPointF b)
    {
        return std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) &&
               std::isfinite(b.y());
    }
    double FRadius;
    QRectF FBox;
    std::vector<double> FPattern;
    double FTotal = 0.0;
    std::size_t FDash = 0; // where the pattern stands: a dash (even) or a gap, and what is
    double FLeft = 0.0;    // left of it
    std::vector<Capsule> &FOut;
};

// The coverage of a pixel whose centre lies at distance d from a capsule's segment: radius - d
// (radius is half the width and half a pixel), at most 1, as a byte; 0 outside.
inline std::uint32_t CoverageAt(double radius, double d)
{
    const double cover = radius - d;
    return !(cover > 0.0) ? 0u : cover >= 1.0 ? 255u : std::uint32_t(cover * 255.0 + 0.5);
}

// The first and last pixel whose centre lies in [lo, hi], kept within from..to (lo and hi may be
// far outside).
inline bool PixelSpan(double lo, double hi, int from, int to, int &first, int &last)
{
    lo = std::max(lo, from - 1.0);
    hi = std::min(hi, to + 1.0);
    if (!(lo <= hi))
        return false;
    first = std::max(from, int(std::ceil(lo - 0.5)));
    last = std::min(to, int(std::floor(hi - 0.5)));
    return first <= last;
}

// The pixels along a line of pixels (a row, or a column) whose centres lie within radius of a
// line crossing it at centre, in 16.16 fixed point: those from..to; step is how much nearer the
// line each pixel further along is (the cosine of the angle between them). Calls put(k,
// coverage) for each with some coverage.
template <class Put>
inline void FixedSpan(std::int64_t centre, std::int64_t half, std::int64_t radius,
                      std::int64_t step, int from, int to, Put &&put)
{
    constexpr std::int64_t kOne = 1 << 16, kHalf = kOne / 2;
    const std::int64_t first =
        std::max<std::int64_t>(from, (centre - half - kHalf + kOne - 1) >> 16);
    const std::int64_t last = std::min<std::int64_t>(to, (centre + half - kHalf) >> 16);
    std::int64_t v = (((first << 16) + kHalf - centre) * step) >> 16;
    for (std::int64_t k = first; k <= last; ++k, v += step) {
        const std::int64_t cover = radius - (v < 0 ? -v : v);
        if (cover > 0)
            put(int(k), std::uint32_t(cover >= kOne ? 255 : (cover * 255 + kHalf) >> 16));
    }
}

// Calls put(x, y, coverage) once for each pixel of area that the capsule of the given radius
// covers at all. Along the segment, away from its ends, a row (a column, for a flat segment)
// is a span around the segment's centre line; the rest is measured pixel by pixel.
template <class Put>
void RasterCapsule(const Capsule &c, double radius, const QRect &area, Put &&put)
{
    const double nx = -c.dy, ny = c.dx;
    const double bx = c.ax + c.dx * c.length, by = c.ay + c.dy * c.length;
    // Each pixel of rows y0..y1 and columns x0..x1, by its distance to the segment.
    auto exact = [&](int x0, int x1, int y0, int y1) {
        y0 = std::max(y0, std::max(area.top(), int(std::floor(std::max(c.top, -1e9) - 0.5))));
        y1 = std::min(y1, std::min(area.bottom(), int(std::ceil(std::min(c.bottom, 1e9) - 0.5))));
        x0 = std::max(x0, std::max(area.left(), int(std::floor(std::max(c.left, -1e9) - 0.5))));
        x1 = std::min(x1, std::min(area.right(), int(std::ceil(std::min(c.right, 1e9) - 0.5))));
        for (int y = y0; y <= y1; ++y) {
            const double ty = y + 0.5 - c.ay;
            double u = (x0 + 0.5 - c.ax) * c.dx + ty * c.dy;
            double v = (x0 + 0.5 - c.ax) * nx + ty * ny;
            for (int x = x0; x <= x1; ++x, u += c.dx, v += nx) {
                const double du = u < 0.0 ? u : u > c.length ? u - c.length : 0.0;
                const double d = du == 0.0 ? std::abs(v) : std::sqrt(du * du + v * v);
                if (const std::uint32_t cover = CoverageAt(radius, d))
                    put(x, y, cover);
            }
        }
    };
    const int left = area.left(), right = area.right(), top = area.top(), bottom = area.bottom();
    // Near enough for 16.16 fixed point along the segment (a property of the segment alone, so
    // that every area draws it the same way).
    constexpr double kNear = 1e7;
    const bool bounded = std::abs(c.ax) < kNear && std::abs(c.ay) < kNear && std::abs(bx) < kNear &&
                         std::abs(by) < kNear;
    if (c.length <= 0.0) {
        exact(left, right, top, bottom);
        return;
    }
    if (std::abs(c.dy) >= std::abs(c.dx)) { // steep: rows
        const double ylo = std::min(c.ay, by), yhi = std::max(c.ay, by);
        // The rows whose centres lie more than the radius inside the ends: every pixel of
        // them within the radius of the line lies beside the segment, not beyond an end.
        const double yFrom = std::max(ylo + radius - 0.5, top - 2.0);
        const double yTo = std::min(yhi - radius - 0.5, bottom + 2.0);
        int first = int(std::floor(yFrom)) + 1, last = int(std::ceil(yTo)) - 1;
        if (first > last) {
            exact(left, right, top, bottom);
            return;
        }
        exact(left, right, top, first - 1);
        exact(left, right, last + 1, bottom);
        // The row the centre line is measured from, whatever the area.
        const double reference = std::floor(ylo + radius - 0.5) + 1.0;
        const double slope = c.dx / c.dy, half = radius / std::abs(nx), step = std::abs(nx);
        const double xFirst = c.ax + (reference + 0.5 - c.ay) * slope;
        first = std::max(first, top);
        last = std::min(last, bottom);
        if (bounded) {
            const int ref = int(reference);
            // In fixed point, each row's centre from the reference row's.
            const auto base = std::int64_t(std::llround(xFirst * 65536.0));
            const auto inc = std::int64_t(std::llround(slope * 65536.0));
            const auto h = std::int64_t(half * 65536.0), r = std::int64_t(radius * 65536.0);
            const auto st = std::int64_t(step * 65536.0);
            for (int y = first; y <= last; ++y)
                FixedSpan(base + (y - ref) * inc, h, r, st, left, right,
                          [&](int x, std::uint32_t cover) { put(x, y, cover); });
            return;
        }
        for (int y = first; y <= last; ++y) {
            const double xc = c.ax + (y + 0.5 - c.ay) * slope;
            int x0, x1;
            if (!PixelSpan(xc - half, xc + half, left, right, x0, x1))
                continue;
            double v = (x0 + 0.5 - xc) * step;
            for (int x = x0; x <= x1; ++x, v += step)
                if (const std::uint32_t cover = CoverageAt(radius, std::abs(v)))
                    put(x, y, cover);
        }
    } else { // flat: columns
        const double xlo = std::min(c.ax, bx), xhi = std::max(c.ax, bx);
        const double xFrom = std::max(xlo + radius - 0.5, left - 2.0);
        const double xTo = std::min(xhi - radius - 0.5, right + 2.0);
        int first = int(std::floor(xFrom)) + 1, last = int(std::ceil(xTo)) - 1;
        if (first > last) {
            exact(left, right, top, bottom);
            return;
        }
        exact(left, first - 1, top, bottom);
        exact(last + 1, right, top, bottom);
        // The column the centre line is measured from, whatever the area.
        const double reference = std::floor(xlo + radius - 0.5) + 1.0;
        const double slope = c.dy / c.dx, half = radius / std::abs(ny), step = std::abs(ny);
        const double yFirst = c.ay + (reference + 0.5 - c.ax) * slope;
        first = std::max(first, left);
        last = std::min(last, right);
        if (bounded) {
            const int ref = int(reference);
            const auto base = std::int64_t(std::llround(yFirst * 65536.0));
            const auto inc = std::int64_t(std::llround(slope * 65536.0));
            const auto h = std::int64_t(half * 65536.0), r = std::int64_t(radius * 65536.0);
            const auto st = std::int64_t(step * 65536.0);
            for (int x = first; x <= last; ++x)
                FixedSpan(base + (x - ref) * inc, h, r, st, top, bottom,
                          [&](int y, std::uint32_t cover) { put(x, y, cover); });
            return;
        }
        for (int x = first; x <= last; ++x) {
            const double yc = c.ay + (x + 0.5 - c.ax) * slope;
            int y0, y1;
            if (!PixelSpan(yc - half, yc + half, top, bottom, y0, y1))
                continue;
            double v = (y0 + 0.5 - yc) * step;
            for (int y = y0; y <= y1; ++y, v += step)
                if (const std::uint32_t cover = CoverageAt(radius, std::abs(v)))
                    put(x, y, cover);
        }
    }
}

constexpr int kStrip = 128; // columns of the coverage mask

// The coverage of the pixels of one strip of columns, the most any part of the trace gives,
// for a see-through colour to be blended once.
class CoverageMask {
public:
    // A strip width columns wide over rows top .. top + height - 1; clear (Blend clears it
    // again).
    CoverageMask(int width, int top, int height)
        : FWidth(width), FTop(top), FMask(std::size_t(width) * std::size_t(height), 0),
          FLo(std::size_t(height), INT_MAX), FHi(std::size_t(height), INT_MIN)
    {
    }

    // The strip's first column.
    void MoveTo(int left) { FLeft = left; }

    void Put(int x, int y, std::uint32_t cover)
    {
        std::uint8_t &cell =
            FMask[std::size_t(y - FTop) * std::size_t(FWidth) + std::size_t(x - FLeft)];
        cell = cover > cell ? std::uint8_t(cover) : cell;
        Mark(y, x, x);
    }

    // Whole pixels of the rectangle (inside the strip) fully covered.
    void Fill(int left, int right, int top, int bottom)
    {
        for (int y = top; y <= bottom; ++y) {
            std::memset(FMask.data() + std::size_t(y - FTop) * std::size_t(FWidth) +
                            std::size_t(left - FLeft),
                        255, std::size_t(right - left + 1));
            Mark(y, left, right);
        }
    }

    // Blends the colour at each pixel's coverage (color[c] + p (inverse[c]) / 255) and clears
    // the mask for the next strip; records the pixels in drawn.
    void Blend(const Target &t, const std::uint32_t *color, const std::uint32_t *inverse,
               ColumnSpans &drawn)
    {
        for (int y = FRowsLo; y <= FRowsHi; ++y) {
            int &lo = FLo[std::size_t(y - FTop)], &hi = FHi[std::size_t(y - FTop)];
            if (lo > hi)
                continue;
            std::uint8_t *m = FMask.data() + std::size_t(y - FTop) * std::size_t(FWidth);
            std::uint32_t *p = t.pixels + std::ptrdiff_t(y) * t.stride;
            for (int x = lo; x <= hi; ++x) {
                if (const std::uint32_t c = m[x - FLeft]) {
                    p[x] = color[c] + ByteMul(p[x], inverse[c]);
                    m[x - FLeft] = 0;
                    drawn.Add(x, y, y);
                }
            }
            lo = INT_MAX;
            hi = INT_MIN;
        }
        FRowsLo = INT_MAX;
        FRowsHi = INT_MIN;
    }

private:
    // Row y holds coverage in columns left..right.
    void Mark(int y, int left, int right)
    {
        int &lo = FLo[std::size_t(y - FTop)], &hi = FHi[std::size_t(y - FTop)];
        lo = left < lo ? left : lo;
        hi = right > hi ? right : hi;
        FRowsLo = y < FRowsLo ? y : FRowsLo;
        FRowsHi = y > FRowsHi ? y : FRowsHi;
    }
    int FLeft = 0, FWidth, FTop;
    std::vector<std::uint8_t> FMask;
    std::vector<int> FLo, FHi; // per row, the columns that hold coverage
    int FRowsLo = INT_MAX, FRowsHi = INT_MIN;
};

} // namespace

void StrokeTrace(const Target &t, const Trace &trace, ColumnSpans &drawn)
{
    const QRect &clip = t.clip;
    if (clip.isEmpty())
        return;
    const double width = std::max(1.0, trace.width);
    const double radius = width / 2.0 + 0.5; // where a pixel's centre gets some coverage
    std::vector<Capsule> capsules;
    capsules.reserve(trace.line.size());
    const double margin = width + 8.0;
    CapsuleBuilder build(width, trace.dashes,
                         QRectF(-margin, -margin, t.width + 2 * margin, t.height + 2 * margin),
                         capsules);
    for (std::size_t k = 0; k + 1 < trace.pieces.size(); ++k) {
        const std::size_t from = trace.pieces[k], count = trace.pieces[k + 1] - from;
        if (count > 0)
            build.Piece(std::span<const QPointF>(trace.line.data() + from, count));
    }
    // The colour at each coverage, and what is left of the pixel under it.
    const std::uint32_t premul = ByteMul(0xFF000000u | trace.rgb, trace.alpha);
    std::uint32_t color[256], inverse[256];
    for (std::uint32_t c = 0; c < 256; ++c) {
        color[c] = ByteMul(premul, c);
        inverse[c] = 255 - (color[c] >> 24);
    }
    auto reaches = [](const Capsule &c, int x0, int x1) {
        return c.right - 0.5 >= x0 && c.left - 0.5 <= x1 + 1;
    };
    if (trace.alpha == 255) {
        // An opaque colour: each part blended straight into the pixels (where two parts meet,
        // their smoothed edges blend together, as QPainter's thin line and short pieces give
        // them), leaving out what the bars cover, then the bars filled.
        ColumnSpans under;
        under.Reset(clip.left(), clip.width());
        for (const QRect &bar : trace.bars) {
            const QRect b = bar.normalized() & clip;
            for (int x = b.left(); x <= b.right(); ++x)
                under.Cover(x, b.top(), b.bottom());
        }
        auto blend = [&](int x, int y, std::uint32_t cover) {
            if (under.Contains(x, y))
                return;
            std::uint32_t &p = t.pixels[std::ptrdiff_t(y) * t.stride + x];
            p = color[cover] + ByteMul(p, inverse[cover]);
            drawn.Add(x, y, y);
        };
        for (const Capsule &c : capsules) {
            if (!reaches(c, clip.left(), clip.right()))
                continue;
            // A steep part leaves out the rows that the bars cover in every column it may
            // touch: it draws the same pixels in the rows above and below them (each row of
            // a part is drawn alike whatever rows are drawn).
            int lo = INT_MAX, hi = INT_MIN; // none
            if (!trace.bars.empty() && std::abs(c.dy) >= std::abs(c.dx) &&
                c.right - c.left < 64.0) {
                const int x0 = std::max(clip.left(), int(std::floor(c.left - 0.5)) - 1);
                const int x1 = std::min(clip.right(), int(std::ceil(c.right - 0.5)) + 1);
                if (x0 <= x1) {
                    lo = INT_MIN;
                    hi = INT_MAX;
                    for (int x = x0; x <= x1 && lo <= hi; ++x) {
                        lo = std::max(lo, under.Lo(x));
                        hi = std::min(hi, under.Hi(x));
                    }
                }
            }
            if (std::int64_t(hi) - lo < 4) {
                RasterCapsule(c, radius, clip, blend);
                continue;
            }
            const QRect above =
                QRect(clip.left(), clip.top(), clip.width(), lo - clip.top()) & clip;
            const QRect below = QRect(clip.left(), hi + 1, clip.width(), clip.bottom() - hi) & clip;
            if (!above.isEmpty())
                RasterCapsule(c, radius, above, blend);
            if (!below.isEmpty())
                RasterCapsule(c, radius, below, blend);
        }
        FillRects(t, trace.bars, trace.rgb, drawn);
        return;
    }
    CoverageMask mask(std::min(kStrip, clip.width()), clip.top(), clip.height());
    for (int x0 = clip.left(); x0 <= clip.right(); x0 += kStrip) {
        const int x1 = std::min(clip.right(), x0 + kStrip - 1);
        const QRect strip(x0, clip.top(), x1 - x0 + 1, clip.height());
        mask.MoveTo(x0);
        for (const Capsule &c : capsules)
            if (reaches(c, x0, x1))
                RasterCapsule(c, radius, strip,
                              [&](int x, int y, std::uint32_t cover) { mask.Put(x, y, cover); });
        for (const QRect &bar : trace.bars) {
            const QRect b = bar.normalized() & strip;
            if (!b.isEmpty())
                mask.Fill(b.left(), b.right(), b.top(), b.bottom());
        }
        mask.Blend(t, color, inverse, drawn);
    }
}

void DrawTrace(const Target &t, const Trace &trace, ColumnSpans &cover, ColumnSpans &drawn)
{
    if (t.clip.isEmpty())
        return;
    if (trace.width > 0.0) {
        StrokeTrace(t, trace, drawn);
        return;
    }
    const ColumnSpans *skip = nullptr;
    if (!trace.bars.empty()) {
        // The line's pixels under a bar are covered by it: they need not be drawn.
        cover.Reset(t.clip.left(), t.clip.width());
        const QRect &clip = t.clip;
        for (const QRect &d : trace.bars) { // positive sizes: no call to intersect
            const int top = std::max(d.top(), clip.top());
            const int bottom = std::min(d.bottom(), clip.bottom());
            if (top <= bottom)
                for (int x = std::max(d.left(), clip.left()),
                         right = std::min(d.right(), clip.right());
                     x <= right; ++x)
                    cover.Cover(x, top, bottom);
        }
        skip = &cover;
    }
    for (std::size_t k = 0; k + 1 < trace.pieces.size(); ++k) {
        const std::size_t from = trace.pieces[k], count = trace.pieces[k + 1] - from;
        if (count > 1)
            AntialiasedPolyline(t, std::span<const QPointF>(trace.line.data() + from, count),
                                trace.rgb, skip, drawn);
    }
    FillRects(t, trace.bars, trace.rgb, drawn);
}

namespace {

// The number of leading and of trailing elements two arrays have alike (together no more than
// the shorter one holds).
template <class T, class Same>
std::pair<std::size_t, std::size_t> Alike(const std::vector<T> &a, const std::vector<T> &b,
                                          Same same)
{
    const std::size_t m = std::min(a.size(), b.size());
    std::size_t head = 0;
    while (head < m && same(a[head], b[head]))
        ++head;
    std::size_t tail = 0;
    while (tail < m - head && same(a[a.size() - 1 - tail], b[b.size() - 1 - tail]))
        ++tail;
    return {head, tail};
}

bool SamePoint(const QPointF &a, const QPointF &b) // exactly (QPointF's == is fuzzy)
{
    return a.x() == b.x() && a.y() == b.y();
}

} // namespace

std::optional<Columns> ChangedColumns(const std::vector<Trace> &before,
                                      const std::vector<Trace> &now, const QRect &clip)
{
    if (before.size() != now.size())
        return std::nullopt;
    double lo = HUGE_VAL, hi = -HUGE_VAL; // x of the points whose segments may draw otherwise
    double reach = 2.0;                   // columns a segment draws beyond its ends
    int barLeft = INT_MAX, barRight = INT_MIN;
    for (std::size_t s = 0; s < now.size(); ++s) {
        const Trace &o = before[s], &n = now[s];
        if (!o.direct || !n.direct || o.rgb != n.rgb || o.pieces.size() != n.pieces.size() ||
            o.width != n.width || o.alpha != n.alpha || o.dashes != n.dashes)
            return std::nullopt;
        // A segment draws up to two columns beyond its ends, a stroked one its radius more.
        reach = std::max(reach, 2.0 + std::ceil(n.width / 2.0 + 0.5));
        const auto [head, tail] = Alike(o.line, n.line, SamePoint);
        const std::size_t n0 = o.line.size(), n1 = n.line.size();
        // Every break lies where the points before it are alike (and at the same place), or
        // where those after it are: no segment but those around what differs starts or ends
        // a piece otherwise (and so takes other caps). A piece that closes or opens draws
        // without caps or with them: no answer.
        for (std::size_t k = 0; k < o.pieces.size(); ++k) {
            const std::size_t b0 = o.pieces[k], b1 = n.pieces[k];
            if (!((b0 == b1 && b0 <= head) || (n0 - b0 == n1 - b1 && b0 >= n0 - tail)))
                return std::nullopt;
            if (k + 1 < o.pieces.size()) {
                const std::size_t e0 = o.pieces[k + 1], e1 = n.pieces[k + 1];
                const bool closed0 = e0 > b0 && o.line[b0] == o.line[e0 - 1];
                const bool closed1 = e1 > b1 && n.line[b1] == n.line[e1 - 1];
                if (closed0 != closed1)
                    return std::nullopt;
            }
        }
        if (head < n0 || n0 != n1) {
            // The points that differ, and two more on each side: the segments that join them
            // to the rest, and the segments beside those, which may start or end a piece.
            for (const auto *t : {&o, &n}) {
                const std::size_t size = t->line.size();
                if (size == 0)
                    continue;
                const std::size_t first = head >= 2 ? head - 2 : 0;
                // A pattern goes on from where the points differ to the end.
                const std::size_t last =
                    t->dashes.empty() ? std::min(size - 1, size - tail + 1) : size - 1;
                for (std::size_t i = first; i <= last; ++i) {
                    const double x = t->line[i].x();
                    if (std::isnan(x))
                        return std::nullopt;
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        const auto [barHead, barTail] = Alike(o.bars, n.bars, std::equal_to<QRect>());
        for (const auto *t : {&o, &n})
            for (std::size_t i = barHead; i + barTail < t->bars.size(); ++i) {
                const QRect b = t->bars[i].normalized();
                barLeft = std::min(barLeft, b.left());
                barRight = std::max(barRight, b.right());
            }
    }
    Columns c;
    if (lo <= hi) {
        // One more column for safety.
        const double margin = reach + 1.0, far = reach + 6.0;
        c.left =
            int(std::floor(std::clamp(lo, clip.left() - far, clip.right() + far))) - int(margin);
        c.right =
            int(std::floor(std::clamp(hi, clip.left() - far, clip.right() + far))) + int(margin);
    }
    if (barLeft <= barRight) {
        c.left = c.Empty() ? barLeft : std::min(c.left, barLeft);
        c.right = c.Empty() ? barRight : std::max(c.right, barRight);
    }
    if (c.Empty())
        return c;
    c.left = std::max(c.left, clip.left());
    c.right = std::min(c.right, clip.right());
    return c;
}

// ---- the plot's canvas -----------------------------------------------------------------------

void PlotCanvas::Begin(QImage &image, const QRect &plot)
{
    FTarget.pixels = reinterpret_cast<std::uint32_t *>(image.bits());
    FTarget.stride = image.bytesPerLine() / 4;
    FTarget.width = image.width();
    FTarget.height = image.height();
    FTarget.clip = plot & image.rect();
    drawn.Reset(FTarget.clip.left(), FTarget.clip.width());
    drawnAll = false;
}

void PlotCanvas::SaveBackground(std::vector<double> drawnFrom)
{
    const QRect &r = FTarget.clip;
    if (!FPending && FBackgroundRect == r && FBackgroundFrom == drawnFrom)
        return; // the same pixels
    FBackgroundRect = r;
    FStore = r;
    FBackgroundFrom = std::move(drawnFrom);
    FPending = false;
    FBackground.resize(std::size_t(r.width()) * std::size_t(std::max(0, r.height())));
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(Kept(r.left(), y),
                    FTarget.pixels + std::ptrdiff_t(y) * FTarget.stride + r.left(),
                    std::size_t(r.width()) * 4);
}

void PlotCanvas::NoteBackground(std::vector<double> drawnFrom)
{
    const QRect &r = FTarget.clip;
    if (!FPending && FBackgroundRect == r && FBackgroundFrom == drawnFrom)
        return; // the same pixels
    FBackgroundRect = r;
    FBackgroundFrom = std::move(drawnFrom);
    FPending = !r.isEmpty();
}

void PlotCanvas::PaintBackground(int devicePeriod,
                                 const std::function<void(QImage &, QPoint)> &paint)
{
    if (!FPending)
        return;
    FPending = false;
    const QRect &r = FBackgroundRect;
    const int period = std::max(1, devicePeriod);
    const QPoint origin(std::max(0, r.left()) / period * period,
                        std::max(0, r.top()) / period * period);
    FStore = QRect(origin, r.bottomRight());
    FBackground.assign(std::size_t(FStore.width()) * std::size_t(FStore.height()), 0xFFFFFFFFu);
    QImage image(reinterpret_cast<uchar *>(FBackground.data()), FStore.width(), FStore.height(),
                 qsizetype(FStore.width()) * 4, QImage::Format_RGB32);
    paint(image, origin);
}

namespace {

constexpr int kBlock = 16; // columns restored or copied together

// For each block of columns of spans (within rect), the rows any of them holds.
template <class F> void ForEachBlock(const QRect &rect, const ColumnSpans &spans, F &&f)
{
    for (int x0 = rect.left(); x0 <= rect.right(); x0 += kBlock) {
        const int x1 = std::min(rect.right(), x0 + kBlock - 1);
        int lo = INT_MAX, hi = INT_MIN;
        for (int x = x0; x <= x1; ++x)
            if (x >= spans.Left() && x < spans.Left() + spans.Width() && !spans.Empty(x)) {
                lo = std::min(lo, spans.Lo(x));
                hi = std::max(hi, spans.Hi(x));
            }
        lo = std::max(lo, rect.top());
        hi = std::min(hi, rect.bottom());
        if (lo <= hi)
            f(x0, x1, lo, hi);
    }
}

} // namespace

void PlotCanvas::RestoreBackground(const ColumnSpans &spans, bool all)
{
    const QRect &r = FBackgroundRect;
    if (r.isEmpty())
        return;
    auto restore = [&](int x0, int x1, int lo, int hi) {
        for (int y = lo; y <= hi; ++y)
            std::memcpy(FTarget.pixels + std::ptrdiff_t(y) * FTarget.stride + x0, Kept(x0, y),
                        std::size_t(x1 - x0 + 1) * 4);
    };
    if (all)
        restore(r.left(), r.right(), r.top(), r.bottom());
    else
        ForEachBlock(r, spans, restore);
}

void PlotCanvas::RedrawColumns(Columns columns, const std::vector<Trace> &traces)
{
    const QRect &r = FBackgroundRect;
    const int x0 = std::max(columns.left, r.left()), x1 = std::min(columns.right, r.right());
    if (r.isEmpty() || x0 > x1)
        return;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(FTarget.pixels + std::ptrdiff_t(y) * FTarget.stride + x0, Kept(x0, y),
                    std::size_t(x1 - x0 + 1) * 4);
    drawn.Clear(x0, x1);
    Target t = FTarget;
    t.clip = QRect(x0, t.clip.top(), x1 - x0 + 1, t.clip.height());
    ColumnSpans cover;
    for (const Trace &trace : traces)
        DrawTrace(t, trace, cover, drawn);
}

void SavedPixels::Save(const QImage &image, const QRect &rect)
{
    const QRect r = rect & image.rect();
    if (r.isEmpty())
        return;
    Block b{r, std::vector<std::uint32_t>(std::size_t(r.width()) * std::size_t(r.height()))};
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(b.pixels.data() + std::size_t(y - r.top()) * std::size_t(r.width()),
                    image.constScanLine(y) + std::ptrdiff_t(r.left()) * 4,
                    std::size_t(r.width()) * 4);
    FSaved.push_back(std::move(b));
}

void SavedPixels::Restore(QImage &image)
{
    for (auto b = FSaved.rbegin(); b != FSaved.rend(); ++b) {
        const QRect &r = b->rect;
        if (!image.rect().contains(r))
            continue;
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(image.scanLine(y) + std::ptrdiff_t(r.left()) * 4,
                        b->pixels.data() + std::size_t(y - r.top()) * std::size_t(r.width()),
                        std::size_t(r.width()) * 4);
    }
    FSaved.clear();
}

} // namespace chartlib::raster
