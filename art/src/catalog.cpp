/*
 * Collects the picture families into one catalog and turns a single entry into pixels. Families
 * describe their entries, often through makePicture(), which leaves cutout true; fullCatalog()
 * joins them in a fixed order, and render() later runs an entry's paint function on a new
 * transparent surface. The caller owns that surface.
 */
#include "catalog.h"

namespace art {

Catalog fullCatalog() {
    Catalog c;
    addMenuPictures(c);
    addButtonPictures(c);
    addBackgroundPictures(c);
    addIngredientPictures(c);
    addFlavorIngredientPictures(c);
    addMixPictures(c);
    addIconPictures(c);
    addDecorateGlassPictures(c);
    addDecorateControlPictures(c);
    addDecorateItemPictures(c);
    addKeepingPictures(c);
    return c;
}

cairo_surface_t* render(const Picture& p) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The line is widened to survive scaling: 5 units at a drawScale of 0.5 become 10 pixels.
    // Seeding by path repeats the same random details on each run.
    Canvas canvas{cr, p.width, p.height, p.outlineUnits / p.drawScale, Rng::forName(p.path)};
    p.paint(canvas);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

}  // namespace art

namespace art {
Picture makePicture(std::string path, int width, int height, double drawScale, std::function<void(Canvas&)> paint,
                    double outlineUnits) {
    Picture p;
    p.path = std::move(path);
    p.width = width;
    p.height = height;
    p.drawScale = drawScale;
    p.outlineUnits = outlineUnits;
    p.paint = std::move(paint);
    return p;
}
}  // namespace art
