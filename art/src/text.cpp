/*
 * Keeps one process-wide cairo font face, made from a FreeType font file or, failing that, from
 * cairo's bold Sans, and uses it to measure and outline text. loadTitleFont must run before
 * measuring, fitting or running a path from textLine, since gFace is null until then. plainLabel
 * picks its own font and needs no loading.
 */
#include "text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <mutex>

namespace art {

namespace {
std::once_flag gOnce;
cairo_font_face_t* gFace = nullptr;
bool gBubbly = false;

void useFallback() {
    gFace = cairo_toy_font_face_create("Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    gBubbly = false;
}

void load(const std::string& file) {
    static FT_Library library = nullptr;
    if (file.empty() || FT_Init_FreeType(&library) != 0) {
        useFallback();
        return;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "artgen: title font %s not readable, using Sans Bold\n", file.c_str());
        useFallback();
        return;
    }
    gFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // cairo tells user data apart by the key's address, so the key is static.
    static const cairo_user_data_key_t key{};
    // The face lives as long as the cairo face that wraps it.
    cairo_font_face_set_user_data(gFace, &key, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    gBubbly = true;
}

void select(cairo_t* cr, double size) {
    cairo_set_font_face(cr, gFace);
    cairo_set_font_size(cr, size);
}
}  // namespace

void loadTitleFont(const std::string& fontFile) {
    std::call_once(gOnce, [&] { load(fontFile); });
}

bool titleFontIsBubbly() { return gBubbly; }

TextBox measure(cairo_t* cr, const std::string& text, double size) {
    cairo_save(cr);
    select(cr, size);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_restore(cr);
    // y_bearing is negative above the baseline: bearing -30 and height 40 give ascent 30 and
    // descent 10.
    return {te.x_advance, -te.y_bearing, te.height + te.y_bearing};
}

Path textLine(const std::string& text, double size, double cx, double baseline) {
    return [=](cairo_t* cr) {
        cairo_save(cr);
        select(cr, size);
        cairo_text_extents_t te;
        cairo_text_extents(cr, text.c_str(), &te);
        // Centres the ink, not the advance: with cx 200, bearing 4 and width 100 the pen starts at
        // 146 and the ink spans 150 to 250.
        cairo_move_to(cr, cx - te.x_bearing - te.width / 2, baseline);
        cairo_text_path(cr, text.c_str());
        // Restoring brings back the font but keeps the path, which cairo leaves out of its saved
        // state.
        cairo_restore(cr);
    };
}

double fitSize(cairo_t* cr, const std::string& text, double maxSize, double maxWidth) {
    cairo_save(cr);
    select(cr, maxSize);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    cairo_restore(cr);
    // Assumes width grows in proportion to size: 400 wide at size 100 with 300 allowed gives 75.
    return te.width <= maxWidth ? maxSize : maxSize * maxWidth / te.width;
}

void plainLabel(cairo_t* cr, const std::string& text, double x, double y, double size, Color col) {
    cairo_save(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    setColor(cr, col);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

}  // namespace art
