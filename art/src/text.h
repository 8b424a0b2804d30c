// Lettering for the title and the flavor names, in the bubbly title font
// when it is installed, else in a bold sans.
#pragma once

#include "kit.h"

#include <string>

namespace art {

// Loads the title font once; safe to call from any thread after the first
// call has returned.
void loadTitleFont(const std::string& fontFile);
bool titleFontIsBubbly();

struct TextBox {
    double width, ascent, descent;  // ascent and descent are positive
};

// Measures a line in the title font at the given size.
TextBox measure(cairo_t* cr, const std::string& text, double size);
// The outline of a line of text centred on cx with its baseline at y.
Path textLine(const std::string& text, double size, double cx, double baseline);
// The largest size not above maxSize at which the line fits in maxWidth.
double fitSize(cairo_t* cr, const std::string& text, double maxSize, double maxWidth);
// A small label in a plain font, for the contact sheet.
void plainLabel(cairo_t* cr, const std::string& text, double x, double y, double size, Color col);

}  // namespace art
