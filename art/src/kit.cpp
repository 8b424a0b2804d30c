/*
 * Turns small geometric recipes into painted shapes on a cairo context. A Path holds its own
 * numbers and appends outlines when called; fill, stroke, clipped and extentsOf clear the current
 * path before running one, so anything a caller left half-built there is lost. draw and drawUnion
 * combine those primitives into a fill, crescent, gleam and outline. The canvas's ow is the
 * default outline width, and inFrame changes it while its body runs so that lines keep their
 * thickness at other scales.
 */
#include "kit.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
}  // namespace

Color hex(std::string_view text, double alpha) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // The length is tested first because the loop indexes six characters unchecked. Short forms
    // such as "#FFF" therefore come out magenta.
    if (text.size() != 6) return {1, 0, 1, alpha};
    double ch[3];
    for (int i = 0; i < 3; ++i) {
        int hi = hexDigit(text[size_t(2 * i)]);
        int lo = hexDigit(text[size_t(2 * i + 1)]);
        if (hi < 0 || lo < 0) return {1, 0, 1, alpha};
        ch[i] = (hi * 16 + lo) / 255.0;
    }
    return {ch[0], ch[1], ch[2], alpha};
}

Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Pt lerp(Pt a, Pt b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Pt polar(Pt c, double r, double deg) { return {c.x + r * std::cos(rad(deg)), c.y + r * std::sin(rad(deg))}; }

Path circle(double cx, double cy, double r) {
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_close_path(cr);
    };
}

// Only the points go through the scaled matrix: the current path survives cairo_restore, so a
// later stroke has an even width. Both radii must be non-zero, since cairo rejects a scale it
// cannot invert.
Path ellipse(double cx, double cy, double rx, double ry) {
    return [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
}

Path roundRect(double x, double y, double w, double h, double r) {
    // Half the shorter side is the limit, so corner arcs cannot overlap: a 22 x 300 bar asked for
    // 20 gets 11 and ends in half circles.
    r = std::min({r, w / 2, h / 2});
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
        cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
        cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    };
}

Path polygon(std::vector<Pt> pts) {
    return [pts = std::move(pts)](cairo_t* cr) {
        if (pts.empty()) return;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
        cairo_close_path(cr);
    };
}

namespace {
// Appends one Bezier per gap, passing through the points themselves. A closed curve wraps its
// indices, so -1 of 5 points is point 4; an open one repeats its end points as the missing
// neighbours. Fewer than two points add nothing.
void catmullRom(cairo_t* cr, const std::vector<Pt>& p, bool closed, double tension) {
    const size_t n = p.size();
    if (n < 2) return;
    auto at = [&](long i) -> Pt {
        if (closed) return p[size_t((i % long(n) + long(n)) % long(n))];
        return p[size_t(std::clamp(i, 0L, long(n) - 1))];
    };
    cairo_move_to(cr, p[0].x, p[0].y);
    const long segments = closed ? long(n) : long(n) - 1;
    const double k = tension / 6.0;
    for (long i = 0; i < segments; ++i) {
        Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // The handles run parallel to the line between the neighbours. With tension 1 and
        // neighbours 60 apart the handle is 10 long; tension 0 gives straight segments.
        Pt c1 = p1 + (p2 - p0) * k;
        Pt c2 = p2 - (p3 - p1) * k;
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}
}  // namespace

Path blob(std::vector<Pt> pts, double tension) {
    return [pts = std::move(pts), tension](cairo_t* cr) {
        cairo_new_sub_path(cr);
        catmullRom(cr, pts, true, tension);
    };
}

Path curve(std::vector<Pt> pts, double tension) {
    return [pts = std::move(pts), tension](cairo_t* cr) {
        cairo_new_sub_path(cr);
        catmullRom(cr, pts, false, tension);
    };
}

Path star(double cx, double cy, double outer, double inner, int n, double rotDeg) {
    std::vector<Pt> pts;
    // Even steps use the outer radius and odd ones the inner, so n = 4 gives eight corners 45
    // degrees apart.
    for (int i = 0; i < 2 * n; ++i) pts.push_back(polar({cx, cy}, i % 2 ? inner : outer, rotDeg + 180.0 * i / n));
    return polygon(std::move(pts));
}

Path heart(double cx, double cy, double s) {
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy + 0.42 * s);
        cairo_curve_to(cr, cx - 0.62 * s, cy - 0.02 * s, cx - 0.52 * s, cy - 0.62 * s, cx, cy - 0.26 * s);
        cairo_curve_to(cr, cx + 0.52 * s, cy - 0.62 * s, cx + 0.62 * s, cy - 0.02 * s, cx, cy + 0.42 * s);
        cairo_close_path(cr);
    };
}

Path bumpyCircle(double cx, double cy, double r, double bump, int bumps, double phaseDeg) {
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        const double step = 2 * kPi / bumps;
        const double phase = rad(phaseDeg);
        for (int i = 0; i < bumps; ++i) {
            double a0 = phase + i * step, a1 = a0 + step, am = (a0 + a1) / 2;
            Pt p0 = {cx + r * std::cos(a0), cy + r * std::sin(a0)};
            Pt p1 = {cx + r * std::cos(a1), cy + r * std::sin(a1)};
            // The target overshoots because a cubic stays short of its handles. With r = 22, bump
            // = 5 and 8 bumps it lies at 30, and the crest at about 26.5.
            Pt pm = {cx + (r + bump * 1.6) * std::cos(am), cy + (r + bump * 1.6) * std::sin(am)};
            if (i == 0) cairo_move_to(cr, p0.x, p0.y);
            Pt c1 = lerp(p0, pm, 0.85), c2 = lerp(p1, pm, 0.85);
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p1.x, p1.y);
        }
        cairo_close_path(cr);
    };
}

Path join(std::vector<Path> parts) {
    return [parts = std::move(parts)](cairo_t* cr) {
        for (auto& p : parts) p(cr);
    };
}

Path transformed(Path p, cairo_matrix_t m) {
    return [p = std::move(p), m](cairo_t* cr) {
        cairo_save(cr);
        cairo_transform(cr, &m);
        p(cr);
        cairo_restore(cr);
    };
}

Path rotated(Path p, double cx, double cy, double deg) {
    cairo_matrix_t m;
    // Later matrix calls act on a point first, so read from the bottom up: pivot to the origin,
    // turn, move back. scaledAbout follows the same order.
    cairo_matrix_init_translate(&m, cx, cy);
    cairo_matrix_rotate(&m, rad(deg));
    cairo_matrix_translate(&m, -cx, -cy);
    return transformed(std::move(p), m);
}

Path shifted(Path p, double dx, double dy) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, dx, dy);
    return transformed(std::move(p), m);
}

Path scaledAbout(Path p, double cx, double cy, double sx, double sy) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, cx, cy);
    cairo_matrix_scale(&m, sx, sy);
    cairo_matrix_translate(&m, -cx, -cy);
    return transformed(std::move(p), m);
}

// Measures the bare geometry in current user units, without line width. An empty path gives a zero
// box.
Box extentsOf(cairo_t* cr, const Path& p) {
    cairo_save(cr);
    cairo_new_path(cr);
    p(cr);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    cairo_restore(cr);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rng Rng::forName(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return Rng(h);
}

std::uint64_t Rng::next() {
    // SplitMix64, relying on unsigned wraparound: the odd step visits all 64-bit states before
    // repeating, and the shifts and products scatter neighbouring ones.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53 for a fraction
// from 0 to just below 1.
double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) / double(1ull << 53); }

// range(0, 5) takes the remainder by 6. hi must not be below lo, so pick needs a non-empty list:
// range(0, -1) would divide by zero.
int Rng::range(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void fill(Canvas& c, const Path& p, Color col) {
    cairo_new_path(c.cr);
    p(c.cr);
    setColor(c.cr, col);
    cairo_fill(c.cr);
}

void stroke(Canvas& c, const Path& p, Color col, double width) {
    cairo_new_path(c.cr);
    p(c.cr);
    setColor(c.cr, col);
    cairo_set_line_width(c.cr, width);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(c.cr);
}

double lineWidth(const Canvas& c, const Look& look) { return look.outline < 0 ? c.ow : look.outline; }

void clipped(Canvas& c, const Path& p, const std::function<void()>& body) {
    cairo_save(c.cr);
    cairo_new_path(c.cr);
    p(c.cr);
    cairo_clip(c.cr);
    body();
    cairo_restore(c.cr);
}

// Paints col over the box except where the path, moved by (d, d), lies.
// Inside a clip to the path itself this leaves a crescent along one side.
static void paintOutside(Canvas& c, const Path& p, double d, Box b, Color col) {
    // DEST_OUT erases, so it works in a group of its own; applied directly it would cut a hole in
    // the picture. Popping the group also restores the former operator.
    cairo_push_group(c.cr);
    cairo_rectangle(c.cr, b.x - std::abs(d) - 10, b.y - std::abs(d) - 10, b.w + 2 * std::abs(d) + 20, b.h + 2 * std::abs(d) + 20);
    setColor(c.cr, col);
    cairo_fill(c.cr);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_new_path(c.cr);
    // A positive d moves the hole down and right and leaves the upper left painted, as gleam
    // wants; shade passes a negative d for the lower right.
    shifted(p, d, d)(c.cr);
    cairo_set_source_rgba(c.cr, 0, 0, 0, 1);
    cairo_fill(c.cr);
    cairo_pop_group_to_source(c.cr);
    cairo_paint(c.cr);
}

void gleam(Canvas& c, const Path& p, Gleam kind, double alpha) {
    if (kind == Gleam::None) return;
    Box b = extentsOf(c.cr, p);
    Color w = withAlpha(ink::white, alpha);
    clipped(c, p, [&] {
        switch (kind) {
            case Gleam::Oval: {
                double rx = std::max(b.w * 0.15, 2.0), ry = std::max(b.h * 0.09, 1.5);
                fill(c, rotated(ellipse(b.x + b.w * 0.3, b.y + b.h * 0.25, rx, ry), b.x + b.w * 0.3, b.y + b.h * 0.25, -38), w);
                break;
            }
            case Gleam::Bar: {
                double bw = std::max(b.w * 0.09, 2.0);
                fill(c, roundRect(b.x + b.w * 0.14, b.y + b.h * 0.14, bw, b.h * 0.5, bw / 2), w);
                break;
            }
            case Gleam::Crescent:
                paintOutside(c, p, std::max(std::min(b.w, b.h) * 0.08, 2.0), b, w);
                break;
            case Gleam::None:
                break;
        }
    });
}

void shade(Canvas& c, const Path& p, Color fillColor, double depth, double amount) {
    if (depth <= 0) return;
    Box b = extentsOf(c.cr, p);
    clipped(c, p, [&] { paintOutside(c, p, -depth, b, darker(fillColor, amount)); });
}

// The outline comes last to cover the cut edges of shade and gleam. It straddles the path, half
// its width inside; an outline of 0 draws none.
void draw(Canvas& c, const Path& p, const Look& look) {
    fill(c, p, look.fill);
    shade(c, p, look.fill, look.shade, look.shadeAmount);
    gleam(c, p, look.gleam, look.gleamAlpha);
    double w = lineWidth(c, look);
    if (w > 0) stroke(c, p, look.line, w);
}

// Lines go down first at double width, then the fills hide their inner halves and the seams
// between parts: a line of 4 is stroked at 8 and shows 4 outside. The fill must be opaque, or the
// line colour shows through.
void drawUnion(Canvas& c, const std::vector<Path>& parts, const Look& look) {
    double w = lineWidth(c, look);
    if (w > 0)
        for (auto& p : parts) {
            fill(c, p, look.line);
            stroke(c, p, look.line, 2 * w);
        }
    Path all = join(parts);
    // Each part alone, so overlaps do not cancel under any fill rule.
    for (auto& p : parts) fill(c, p, look.fill);
    shade(c, all, look.fill, look.shade, look.shadeAmount);
    gleam(c, all, look.gleam, look.gleamAlpha);
}

void groundShadow(Canvas& c, double cx, double cy, double rx, double ry, double alpha) {
    fill(c, ellipse(cx, cy, rx, ry), withAlpha(ink::plum, alpha));
}

}  // namespace art

namespace art {
void inFrame(Canvas& c, Box area, double w, double h, const std::function<void()>& body) {
    // The smaller ratio fits both ways: 240 x 400 in a 480 x 600 area gives 1.5, with 60 units
    // spare on the left and right.
    double s = std::min(area.w / w, area.h / h);
    cairo_save(c.cr);
    cairo_translate(c.cr, area.cx() - w * s / 2, area.cy() - h * s / 2);
    cairo_scale(c.cr, s, s);
    double saved = c.ow;
    // Cancels the scale: 6 at s = 1.5 becomes 4, which cairo enlarges to 6 again. Frames can be
    // nested, as each divides the value it found and puts it back.
    c.ow = saved / s;
    body();
    c.ow = saved;
    cairo_restore(c.cr);
}

Box safeBox(const Canvas& c, double extra) {
    double m = c.ow + 2 + extra;
    return {m, m, c.width - 2 * m, c.height - 2 * m};
}
}  // namespace art

namespace art {
Path arch(double left, double right, double top, double bottom) {
    // The crown is a half circle across the full width, so the sides are straight only below top +
    // r.
    const double r = (right - left) / 2;
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, left, bottom);
        cairo_line_to(cr, left, top + r);
        cairo_arc(cr, left + r, top + r, r, kPi, 2 * kPi);
        cairo_line_to(cr, right, bottom);
        cairo_close_path(cr);
    };
}

// The wider plum stroke goes first and the coloured one covers its middle: a width of 20 with an
// outline of 3 is stroked at 26, then 20.
void tube(Canvas& c, const Path& p, Color col, double width, double outline) {
    stroke(c, p, ink::plum, width + 2 * (outline < 0 ? c.ow : outline));
    stroke(c, p, col, width);
}
}  // namespace art
