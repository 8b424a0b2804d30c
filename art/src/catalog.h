// The catalog of pictures: every family of pictures adds its entries here,
// and the generator renders whatever the catalog holds.
#pragma once

#include "kit.h"

#include <functional>
#include <string>
#include <vector>

namespace art {

struct Picture {
    std::string path;  // inside the resource folder
    int width = 0;
    int height = 0;
    // How the game scales the file on screen; the outline is kept at
    // outlineUnits screen units whatever the scale.
    double drawScale = 1.0;
    double outlineUnits = 5.0;
    bool cutout = true;  // false for full-screen backdrops
    std::function<void(Canvas&)> paint;
};

class Catalog {
public:
    void add(Picture p) { pictures_.push_back(std::move(p)); }
    const std::vector<Picture>& pictures() const { return pictures_; }

private:
    std::vector<Picture> pictures_;
};

// Families of pictures, one per screen or kind.
void addMenuPictures(Catalog& c);
void addButtonPictures(Catalog& c);
void addBackgroundPictures(Catalog& c);
void addIngredientPictures(Catalog& c);
void addFlavorIngredientPictures(Catalog& c);
void addMixPictures(Catalog& c);
// The application icon in the desktop's sizes (not loaded by the game).
void addIconPictures(Catalog& c);
void addDecorateGlassPictures(Catalog& c);
void addDecorateControlPictures(Catalog& c);
void addDecorateItemPictures(Catalog& c);
void addKeepingPictures(Catalog& c);

// Every family the game ships.
Catalog fullCatalog();

// Draws one picture into a new ARGB32 surface (the caller destroys it).
cairo_surface_t* render(const Picture& p);

}  // namespace art

namespace art {
Picture makePicture(std::string path, int width, int height, double drawScale, std::function<void(Canvas&)> paint,
                    double outlineUnits = 5.0);
}  // namespace art
