// contact_sheet: lays the generated pictures out on a few pages, each with
// its path and size under it, on a checkerboard that shows transparency.
//
//   contact_sheet --res DIR --manifest FILE --out DIR
#include "kit.h"
#include "text.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// In pixels. A page is 5 x 300 = 1500 wide and 4 x (300 + 46) = 1384 high, and holds 20 pictures.
constexpr int kCols = 5, kRows = 4, kCell = 300, kLabel = 46, kPad = 12;

// Squares in the last column and row are cut to the remaining width and height, so the pattern
// never spills over a box that is not a multiple of 12.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    const double sq = 12;
    for (double yy = 0; yy < h; yy += sq)
        for (double xx = 0; xx < w; xx += sq) {
            bool dark = (int(xx / sq) + int(yy / sq)) % 2;
            cairo_set_source_rgb(cr, dark ? 0.82 : 0.93, dark ? 0.82 : 0.93, dark ? 0.86 : 0.96);
            cairo_rectangle(cr, x + xx, y + yy, std::min(sq, w - xx), std::min(sq, h - yy));
            cairo_fill(cr);
        }
}
}  // namespace

int main(int argc, char** argv) {
    std::string res, manifest, out;
    // Reads the options in pairs. An unknown pair is passed over, and so is a single word left at
    // the end.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--res") res = argv[i + 1];
        else if (a == "--manifest") manifest = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
    }
    if (res.empty() || manifest.empty() || out.empty()) {
        std::fprintf(stderr, "usage: contact_sheet --res DIR --manifest FILE --out DIR\n");
        return 2;
    }
    std::vector<std::string> paths;
    std::ifstream in(manifest);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') paths.push_back(line);
    fs::create_directories(out);
    const int perPage = kCols * kRows;
    const int pageW = kCols * kCell, pageH = kRows * (kCell + kLabel);
    int pages = 0;
    // One round per page: 45 paths give three pages, the last with 5 pictures, and an empty
    // manifest gives none.
    for (size_t first = 0; first < paths.size(); first += perPage) {
        cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pageW, pageH);
        cairo_t* cr = cairo_create(page);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (size_t k = first; k < std::min(paths.size(), first + perPage); ++k) {
            const int slot = int(k - first);
            // Whole-number division picks the row: slot 7 is column 2 of row 1, so its cell starts
            // at 600,346.
            const double x = (slot % kCols) * kCell, y = (slot / kCols) * (kCell + kLabel);
            const double box = kCell - 2 * kPad;
            checkerboard(cr, x + kPad, y + kPad, box, box);
            // On failure cairo returns a surface in an error state, not null. That is why the
            // status is tested below and the destroy call serves both branches.
            cairo_surface_t* img = cairo_image_surface_create_from_png((fs::path(res) / paths[k]).c_str());
            std::string label = paths[k];
            // 14 is the length of the prefix being tested, so the two must change together.
            if (label.rfind("assets/images/", 0) == 0) label = label.substr(14);
            if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
                const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
                // The tighter side decides, and small pictures are enlarged. For 279 x 569 in the
                // 276 box the scale is 276 / 569, about 0.485, and the spare width is split
                // between left and right.
                const double s = std::min(box / w, box / h);
                cairo_save(cr);
                cairo_translate(cr, x + kPad + (box - w * s) / 2, y + kPad + (box - h * s) / 2);
                cairo_scale(cr, s, s);
                // Set after the translate and scale, because a source is fixed to the matrix in
                // force at this call. The filter belongs to this source and so has to follow it.
                cairo_set_source_surface(cr, img, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                // Returns to page coordinates, which the labels below are given in.
                cairo_restore(cr);
                art::plainLabel(cr, std::to_string(w) + " x " + std::to_string(h), x + kPad, y + kCell + 30, 14,
                                {0.4, 0.4, 0.45, 1});
            } else {
                art::plainLabel(cr, "MISSING", x + kPad + 10, y + kCell / 2.0, 28, {0.9, 0, 0, 1});
            }
            cairo_surface_destroy(img);
            art::plainLabel(cr, label, x + kPad, y + kCell + 10, 15, {0.1, 0.1, 0.15, 1});
        }
        cairo_destroy(cr);
        const std::string file = (fs::path(out) / ("page_" + std::to_string(++pages) + ".png")).string();
        cairo_surface_write_to_png(page, file.c_str());
        cairo_surface_destroy(page);
    }
    std::printf("contact_sheet: %zu pictures on %d pages in %s\n", paths.size(), pages, out.c_str());
    return 0;
}
