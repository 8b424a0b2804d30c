// Drawing kit shared by every picture: colours, paths, the outlined
// flat-fill "look", a seeded random source and small geometry functions.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace art {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

// "#RRGGBB" to a colour; anything malformed yields magenta so it shows.
Color hex(std::string_view text, double alpha = 1.0);
Color mix(Color a, Color b, double t);
inline Color lighter(Color c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
inline Color darker(Color c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
inline Color withAlpha(Color c, double a) { return {c.r, c.g, c.b, a}; }

namespace ink {
inline const Color plum = {0x3B / 255.0, 0x2A / 255.0, 0x3A / 255.0, 1};
inline const Color white = {1, 1, 1, 1};
inline const Color cream = {1.0, 0.973, 0.925, 1};
inline const Color skin = {1.0, 0xD2 / 255.0, 0xAE / 255.0, 1};
}  // namespace ink

struct Pt {
    double x = 0, y = 0;
};
inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(Pt a, double s) { return {a.x * s, a.y * s}; }
Pt lerp(Pt a, Pt b, double t);
Pt polar(Pt centre, double radius, double angleDeg);
constexpr double kPi = 3.14159265358979323846;
inline double rad(double deg) { return deg * kPi / 180.0; }

// A path is a recipe that appends sub-paths to the current cairo path.
using Path = std::function<void(cairo_t*)>;

Path circle(double cx, double cy, double r);
Path ellipse(double cx, double cy, double rx, double ry);
Path roundRect(double x, double y, double w, double h, double r);
Path polygon(std::vector<Pt> points);
// A closed smooth curve through the points (Catmull-Rom turned into Beziers).
Path blob(std::vector<Pt> points, double tension = 1.0);
// An open smooth curve through the points, for strokes.
Path curve(std::vector<Pt> points, double tension = 1.0);
Path star(double cx, double cy, double outer, double inner, int points, double rotDeg = -90);
Path heart(double cx, double cy, double size);
// A disc whose rim is a ring of bumps (clouds, whipped cream, ice cream).
Path bumpyCircle(double cx, double cy, double r, double bump, int bumps, double phaseDeg = 0);
Path join(std::vector<Path> parts);
Path transformed(Path p, cairo_matrix_t m);
Path rotated(Path p, double cx, double cy, double deg);
Path shifted(Path p, double dx, double dy);
Path scaledAbout(Path p, double cx, double cy, double sx, double sy);

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};
Box extentsOf(cairo_t* cr, const Path& p);

// A deterministic random source, so every build draws the same pictures.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    static Rng forName(std::string_view name);
    std::uint64_t next();
    double uniform(double lo, double hi);
    int range(int lo, int hi);  // inclusive
    bool chance(double p) { return uniform(0, 1) < p; }
    template <class T>
    const T& pick(const std::vector<T>& v) { return v[static_cast<size_t>(range(0, static_cast<int>(v.size()) - 1))]; }

private:
    std::uint64_t state_;
};

enum class Gleam { None, Oval, Bar, Crescent };

// How a shape is painted: flat fill, optional darker crescent at the lower
// right, one white gleam at the upper left, then the plum outline on top.
struct Look {
    Color fill;
    Gleam gleam = Gleam::Oval;
    double shade = 0;          // crescent depth in pixels; 0 = none
    double shadeAmount = 0.16; // how much darker the crescent is
    double gleamAlpha = 0.42;
    double outline = -1;       // < 0: the canvas's outline width
    Color line = ink::plum;
};

// One picture being drawn.
struct Canvas {
    cairo_t* cr;
    int width;
    int height;
    double ow;  // outline width in file pixels (about 5 units on screen)
    Rng rng;
    Box bounds() const { return {0, 0, double(width), double(height)}; }
};

void setColor(cairo_t* cr, Color c);
void fill(Canvas& c, const Path& p, Color col);
void stroke(Canvas& c, const Path& p, Color col, double width);
double lineWidth(const Canvas& c, const Look& look);
void gleam(Canvas& c, const Path& p, Gleam kind, double alpha);
void shade(Canvas& c, const Path& p, Color fillColor, double depth, double amount);
void draw(Canvas& c, const Path& p, const Look& look);
// Several overlapping parts painted as one outlined silhouette.
void drawUnion(Canvas& c, const std::vector<Path>& parts, const Look& look);
// Runs body with drawing clipped to the path.
void clipped(Canvas& c, const Path& p, const std::function<void()>& body);
// A soft oval shadow under an object.
void groundShadow(Canvas& c, double cx, double cy, double rx, double ry, double alpha = 0.18);

}  // namespace art

namespace art {
// Draws body in a design space of w x h units fitted (uniformly, centred)
// into area; the outline width keeps its size on screen.
void inFrame(Canvas& c, Box area, double w, double h, const std::function<void()>& body);
// The inner box of the canvas that leaves room for the outline and a clear
// one-pixel border.
Box safeBox(const Canvas& c, double extra = 0);
}  // namespace art

namespace art {
// A window or doorway shape: straight sides, a round top, a flat bottom.
Path arch(double left, double right, double top, double bottom);
// A thick line with the plum outline around it (stems, straws, waves).
void tube(Canvas& c, const Path& p, Color col, double width, double outline = -1);
}  // namespace art
