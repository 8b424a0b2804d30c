/*
 * Puts the grown-ups' panel together and controls the way into it. A press held on the menu's
 * button arms it, and the tap that ends the press calls open(), which asks the question where that
 * is switched on and then calls show(). show() makes a lasting group with a State record, and
 * build() fills it with one page. Key handlers find that group from the tapped key, change State
 * or the game, and usually have build() replace the page. They hold a plain pointer to the game,
 * so the game must outlive them.
 */
#include "scenes/corner.h"

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "engine/in_file.h"
#include "engine/user_files.h"
#include "gameplay/parentalGate.h"
#include "scenes/game.h"
#include "utility/panel.h"
#include "utility/catalogue.h"
#include "utility/events.h"
#include "utility/touchResponses.h"

#ifdef __EMSCRIPTEN__
// web/library.js: hands a file of the page's storage to the browser as a
// download.
extern "C" void ws_download_file(const char* path, const char* name);
#endif

namespace corner {

namespace {

#ifdef __EMSCRIPTEN__
// A browser has its own full screen, and the page cannot hold the keyboard.
constexpr bool kWindowControls = false;
constexpr bool kDownloads = true;
#else
constexpr bool kWindowControls = true;
constexpr bool kDownloads = false;
#endif

// The panel, on the 768 x 1136 screen.
constexpr double kPanelW = 700, kPanelH = 1080;
constexpr double kTop = (1136 - kPanelH) / 2;
constexpr double kLeft = (768 - kPanelW) / 2;
// Rows are 112 apart from y = 228 (28 + 200), so row 4 lies at 676 and row 7, the last one the
// main page can use, at 1012.
constexpr double kRowStep = 112, kFirstRow = kTop + 200;
constexpr double kWideKeyW = 600, kKeyH = 92;
constexpr double kLabelSize = 38;
constexpr double kButtonSize = 140;
constexpr double kHoldScale = 1.35;
// Serves two waits: how long "Delete all" stays armed, and how long the note about a copy stays
// before it fades.
constexpr double kConfirmMs = 3000;
// The photos page: a grid of small photos, each with its delete key.
constexpr int kCols = 4, kRows = 3;
constexpr double kThumbW = 120, kThumbH = 180, kThumbStepX = 150, kThumbStepY = 204;

// TRANSLATORS: the switches of the grown-ups' corner; a parent reads them.
const char* const kSound = N_("Sound");
const char* const kMusic = N_("Music");
const char* const kFullscreen = N_("Full screen");
// TRANSLATORS: while on, no key takes the game out of full screen (for a
// child playing alone).
const char* const kStay = N_("Stay in full screen");
const char* const kLanguage = N_("Language");
// TRANSLATORS: %s is the number of photos kept.
const char* const kPhotosCount = N_("Photos (%s)");
const char* const kAbout = N_("About this game");
const char* const kMoreGames = N_("More games");
const char* const kBack = N_("Back");
const char* const kCopyAll = N_("Copy all to Pictures");
const char* const kDownloadAll = N_("Download all");
const char* const kDeleteAll = N_("Delete all");
const char* const kConfirmDelete = N_("Tap again to delete all");
const char* const kNoPhotos = N_("No photos yet");
// TRANSLATORS: after copying the photos; %1$s is how many, %2$s the folder.
[[maybe_unused]] const char* const kCopied = N_("%1$s copied to %2$s");
// TRANSLATORS: %s is the game's version number.
const char* const kVersion = N_("Version %s");
const char* const kLicence = N_("Free software under the MIT licence.");
const char* const kMadeWith = N_("Made with these fonts and libraries:");

// A new page needs a case in build()'s switch and a key that leads to it through goTo().
enum class Page { Main, Languages, Photos, About };

// What the corner's handlers share, a record of the corner's group.
struct State {
  Page page = Page::Main;
  // Counted from 0. The paging keys change it without a check, and photosPage() brings it back
  // into range.
  int photoPage = 0;
  // True between the first and the second tap on "Delete all". It lives here and not in the key,
  // because the key is made anew by each build().
  bool confirmDelete = false;
  std::string note;  // a line under the photos (what a copy did)
};

// The name of a language in itself, from its own catalogue.
std::string nameOf(game::Game& g, const std::string& lang) {
  // TRANSLATORS: the name of your language, in your language ("Español").
  const char* const kName = NC_("language name", "English");
  // The empty code stands for the language the program's texts are written in, so there is no
  // catalogue to load. For another code a whole catalogue is loaded just to read this one name.
  if (lang.empty()) return kName;
  const catalogue::Catalogue c = catalogue::load(g.engine().resources(), lang, g.engine().console());
  return c.tr("language name", kName);
}

// Declared ahead because the two sides call each other: build() calls the page functions, and the
// handlers those make call build().
void build(game::Game& g, const eng::ObjectPtr& corner);

// Changes the page from any object inside the corner. An armed "Delete all" and a waiting note are
// dropped, so neither turns up on a later visit to the photos; photoPage is kept.
void goTo(game::Game& g, const eng::ObjectPtr& part, Page page) {
  auto c = panel::enclosing(part, "corner");
  if (!c) return;
  auto& s = c->fields<State>();
  s.page = page;
  s.confirmDelete = false;
  s.note.clear();
  build(g, c);
}

// A row: its words on the left (on the right in a language written right
// to left), a switch on the other side.
void switchRow(game::Game& g, const eng::GroupPtr& page, int row, const std::string& name, const char* text, bool on,
               std::function<void(const eng::ObjectPtr&)> onTap) {
  // Arabic is the one language treated as right to left here. Another such language has to be
  // added to this test to get its rows mirrored.
  const bool rtl = g.catalogue().language() == "ar";
  const double y = kFirstRow + row * kRowStep;
  auto t = panel::label(g.engine(), page, g.tr(text), rtl ? kLeft + kPanelW - 50 : kLeft + 50, y, kLabelSize);
  t->anchorX = rtl ? 1 : 0;
  t->name = name + "Label";
  // The label gets what the row has left: the panel's width less 50 at each side, the switch
  // itself and a gap of 30.
  panel::fitWidth(t, kPanelW - 100 - panel::kSwitchW - 30);
  panel::switchControl(page, name, rtl ? kLeft + 50 + panel::kSwitchW / 2 : kLeft + kPanelW - 50 - panel::kSwitchW / 2, y,
                       on, std::move(onTap));
}

void wideKey(game::Game& g, const eng::GroupPtr& page, int row, const std::string& name, const std::string& text,
             std::function<void(const eng::ObjectPtr&)> onTap, eng::Color fill = panel::kKey) {
  panel::key(g.engine(), page, name, 768 / 2.0, kFirstRow + row * kRowStep, kWideKeyW, kKeyH, text, kLabelSize, fill,
             std::move(onTap));
}

// Each switch handler works out the wanted state from what the switch shows, asks the game for it,
// and then sets the switch from the game's own value. The switch therefore shows what really took
// hold, even if the change was not made.
void mainPage(game::Game& g, const eng::GroupPtr& page) {
  game::Game* gp = &g;
  int row = 0;
  switchRow(g, page, row++, "cornerSound", kSound, !g.globals().SOUND_MUTED, [gp](const eng::ObjectPtr& sw) {
    const bool on = !panel::switchIsOn(sw);
    gp->engine().print("corner: sound", on ? "on" : "off");
    gp->engine().bus().dispatchEvent(eng::Event("toggle_sound", game::events::Toggle{on ? "on" : "off"}));
    panel::setSwitch(sw, !gp->globals().SOUND_MUTED);
  });
  switchRow(g, page, row++, "cornerMusic", kMusic, !g.globals().MUSIC_MUTED, [gp](const eng::ObjectPtr& sw) {
    const bool on = !panel::switchIsOn(sw);
    gp->engine().print("corner: music", on ? "on" : "off");
    gp->engine().bus().dispatchEvent(eng::Event("toggle_music", game::events::Toggle{on ? "on" : "off"}));
    panel::setSwitch(sw, !gp->globals().MUSIC_MUTED);
  });
  if (kWindowControls && g.engine().backend().hasWindow()) {
    switchRow(g, page, row++, "cornerFullscreen", kFullscreen, g.engine().backend().fullscreen(),
              [gp](const eng::ObjectPtr& sw) {
                // The switch still shows the old state at this point, so one that is on is about
                // to be turned off.
                gp->engine().print("corner: full screen", panel::switchIsOn(sw) ? "off" : "on");
                gp->setFullscreen(!panel::switchIsOn(sw));
                panel::setSwitch(sw, gp->engine().backend().fullscreen());
              });
    switchRow(g, page, row++, "cornerStay", kStay, g.settings().stayInFullscreen, [gp](const eng::ObjectPtr& sw) {
      gp->engine().print("corner: stay in full screen", panel::switchIsOn(sw) ? "off" : "on");
      gp->setStayInFullscreen(!panel::switchIsOn(sw));
      panel::setSwitch(sw, gp->settings().stayInFullscreen);
    });
  }
  // The keys start at row 4 whether or not the two window switches were added, so they keep their
  // place on each platform. Without a choice of languages, the photos key moves up into row 4.
  row = 4;
  if (g.languages().size() > 1)
    wideKey(g, page, row++, "cornerLanguage", g.tr(kLanguage) + ": " + nameOf(g, g.catalogue().language()),
            [gp](const eng::ObjectPtr& k) { goTo(*gp, k, Page::Languages); });
  // There may be no photo store; the count is then 0 and the photos page opens empty.
  const size_t photos = g.photos() ? g.photos()->list().size() : 0;
  wideKey(g, page, row++, "cornerPhotos", catalogue::format(g.tr(kPhotosCount), {std::to_string(photos)}),
          [gp](const eng::ObjectPtr& k) { goTo(*gp, k, Page::Photos); });
  wideKey(g, page, row++, "cornerAbout", g.tr(kAbout), [gp](const eng::ObjectPtr& k) { goTo(*gp, k, Page::About); });
  wideKey(g, page, row++, "cornerMoreGames", g.tr(kMoreGames), [gp](const eng::ObjectPtr&) {
    gp->engine().bus().dispatchEvent(eng::Event("button_sound"));
    // No question is asked here, since open() has already asked it before the corner where the
    // check is on.
    gp->engine().openURL(gp->globals().MORE_GAMES_LINK);
  });
}

void backKey(game::Game& g, const eng::GroupPtr& page) {
  game::Game* gp = &g;
  panel::key(g.engine(), page, "cornerBack", 768 / 2.0, kTop + kPanelH - 80, 320, kKeyH, g.tr(kBack), kLabelSize,
             panel::kKey, [gp](const eng::ObjectPtr& k) { goTo(*gp, k, Page::Main); });
}

void languagesPage(game::Game& g, const eng::GroupPtr& page) {
  game::Game* gp = &g;
  const std::vector<std::string> langs = g.languages();
  const std::string current = g.catalogue().language();
  // Two columns of keys, each language's name in itself.
  const double w = 300, h = 84, stepY = 96;
  // The left column takes the odd one: 7 languages give 4 on the left and 3 on the right.
  const size_t perColumn = (langs.size() + 1) / 2;
  for (size_t i = 0; i < langs.size(); ++i) {
    // The columns are centred at 222 and 546, which leaves a gap of 24 between keys 300 wide.
    const double x = 768 / 2.0 + (i < perColumn ? -1 : 1) * (w / 2 + 12);
    // Eight rows fit: the eighth is centred at 890 and ends at 932. A ninth, from 944 to 1028,
    // would run into the Back key, which starts at 982.
    const double y = kTop + 190 + static_cast<double>(i % perColumn) * stepY;
    const std::string code = langs[i];
    panel::key(g.engine(), page, "cornerLanguage_" + (code.empty() ? std::string("en") : code), x, y, w, h,
                        nameOf(g, code), 34, code == current ? panel::kOn : panel::kWhite,
                        [gp, code](const eng::ObjectPtr& key) {
                          // The language is set before goTo(), because the rebuild takes its words
                          // from the catalogue then in use.
                          gp->setLanguage(code);
                          goTo(*gp, key, Page::Main);
                        });
  }
  backKey(g, page);
}

// Lists the store afresh at each build, so a deletion shows as soon as its handler rebuilds. s is
// the corner's own record, not a copy: the page number put in range and the cleared note stay that
// way for the next build.
void photosPage(game::Game& g, const eng::GroupPtr& page, State& s) {
  game::Game* gp = &g;
  photoStore::Store* store = g.photos();
  const std::vector<photoStore::Photo> all = store ? store->list() : std::vector<photoStore::Photo>{};
  const int perPage = kCols * kRows;
  // Rounds up: 13 photos at 12 a page give (13 + 11) / 12 = 2 pages. An empty store would give 0,
  // and the max makes it 1 so that the clamp below has a valid range.
  const int pages = std::max(1, static_cast<int>((all.size() + perPage - 1) / perPage));
  // Deleting the only photo on the last page leaves photoPage one too high. With 13 photos cut to
  // 12 there is one page left, and page 1 becomes page 0.
  s.photoPage = std::clamp(s.photoPage, 0, pages - 1);
  if (all.empty()) panel::label(g.engine(), page, g.tr(kNoPhotos), 768 / 2.0, kTop + 420, kLabelSize)->name = "cornerNoPhotos";
  // The grid is centred: columns at x = 159, 309, 459 and 609, rows at y = 288, 492 and 696.
  const double gridLeft = 768 / 2.0 - (kCols - 1) * kThumbStepX / 2, gridTop = kTop + 170 + kThumbH / 2;
  for (int i = 0; i < perPage; ++i) {
    const size_t at = static_cast<size_t>(s.photoPage * perPage + i);
    if (at >= all.size()) break;
    const double x = gridLeft + (i % kCols) * kThumbStepX, y = gridTop + (i / kCols) * kThumbStepY;
    auto frame = panel::box(page, x, y, kThumbW + 12, kThumbH + 12, panel::kWhite);
    frame->cornerRadius = 10;
    auto img = g.engine().newUserImage(page, all[at].path, kThumbW, kThumbH);
    img->name = "cornerPhoto" + std::to_string(i);
    img->x = x;
    img->y = y;
    // The delete key keeps its own copy of the photo, because the list ends with this call, and a
    // position in it could mean another photo once the store has changed.
    const photoStore::Photo photo = all[at];
    auto del = panel::key(g.engine(), page, "cornerDelete" + std::to_string(i), x + kThumbW / 2 - 8, y - kThumbH / 2 + 8,
                          60, 60, "X", 34, panel::kClose, [gp, photo](const eng::ObjectPtr& k) {
                            if (gp->photos() && gp->photos()->remove(photo)) eng::userFilesChanged();
                            // Rebuilds even when nothing was removed, so the grid matches what the
                            // store now holds.
                            if (auto c = panel::enclosing(k, "corner")) build(*gp, c);
                          });
    (void)del;
  }
  // Paging, when there is more than one page.
  const double navY = gridTop + (kRows - 1) * kThumbStepY + kThumbH / 2 + 50;
  if (pages > 1) {
    // Makes the handler for one step back or on. The inner function copies gp and by, so it can
    // outlive this call.
    auto turn = [gp](int by) {
      return [gp, by](const eng::ObjectPtr& k) {
        auto c = panel::enclosing(k, "corner");
        if (!c) return;
        c->fields<State>().photoPage += by;
        build(*gp, c);
      };
    };
    if (s.photoPage > 0) panel::key(g.engine(), page, "cornerPhotosBack", 768 / 2.0 - 200, navY, 110, 80, "<", 48, panel::kKey, turn(-1));
    panel::label(g.engine(), page, std::to_string(s.photoPage + 1) + " / " + std::to_string(pages), 768 / 2.0, navY, 34);
    if (s.photoPage + 1 < pages)
      panel::key(g.engine(), page, "cornerPhotosNext", 768 / 2.0 + 200, navY, 110, 80, ">", 48, panel::kKey, turn(1));
  }
  const double keysY = navY + 90;
  if (!all.empty()) {
    // kDownloads only picks the words on the key; what the tap does is picked by the #ifdef in the
    // handler. The two must be changed together.
    panel::key(g.engine(), page, "cornerCopyAll", 768 / 2.0 - 160, keysY, 300, kKeyH, g.tr(kDownloads ? kDownloadAll : kCopyAll),
               30, panel::kKey, [gp](const eng::ObjectPtr& k) {
                 auto c = panel::enclosing(k, "corner");
                 photoStore::Store* st = gp->photos();
                 if (!c || !st) return;
#ifdef __EMSCRIPTEN__
                 size_t n = 0;
                 for (const photoStore::Photo& p : st->list()) {
                   ws_download_file(p.path.c_str(), p.name.c_str());
                   ++n;
                 }
                 gp->engine().print("photos: downloaded", n);
#else
                 const size_t n = st->copyTo(gp->picturesFolder());
                 gp->engine().print("photos: copied", n, "to", gp->picturesFolder());
                 // The note is only stored here. The build() below shows it, so it has to be set
                 // before that call.
                 c->fields<State>().note = catalogue::format(gp->tr(kCopied), {std::to_string(n), gp->picturesFolder()});
#endif
                 build(*gp, c);
               });
    // The first tap arms the key and rebuilds the page, which gives it the warning words and
    // colour; the second deletes. The words, the colour and the handler all go by confirmDelete.
    panel::key(g.engine(), page, "cornerDeleteAll", 768 / 2.0 + 160, keysY, 300, kKeyH,
               g.tr(s.confirmDelete ? kConfirmDelete : kDeleteAll), 30, s.confirmDelete ? panel::kWarn : panel::kClose,
               [gp](const eng::ObjectPtr& k) {
                 auto c = panel::enclosing(k, "corner");
                 if (!c) return;
                 State& st = c->fields<State>();
                 if (!st.confirmDelete) {
                   // A second tap within a few seconds deletes.
                   st.confirmDelete = true;
                   build(*gp, c);
                   const eng::WeakObject weak = c;
                   // The wait belongs to the corner and not to the key or the page, which the
                   // build() just above has replaced.
                   gp->engine().tweens().wait(c, kConfirmMs, kTag, [gp, weak] {
                     auto cc = weak.lock();
                     // By now the corner may be gone, another page may be open, or the second tap
                     // may have come. In those cases there is nothing to disarm, and a rebuild
                     // would replace a page for no reason.
                     if (!cc || cc->fields<State>().page != Page::Photos || !cc->fields<State>().confirmDelete) return;
                     cc->fields<State>().confirmDelete = false;
                     build(*gp, cc);
                   });
                   return;
                 }
                 // Disarmed before the rebuild; otherwise photos kept later would meet a key that
                 // deletes on the first tap.
                 st.confirmDelete = false;
                 if (gp->photos()) {
                   gp->engine().print("photos: deleted", gp->photos()->removeAll());
                   eng::userFilesChanged();
                 }
                 build(*gp, c);
               });
  }
  // What a copy did, over the photos for a few seconds.
  if (!s.note.empty()) {
    auto note = eng::newGroup(page);
    note->name = "cornerNote";
    note->x = 768 / 2.0;
    note->y = 1136 / 2.0;
    panel::box(note, 0, 0, kPanelW - 60, 150, panel::kWhite);
    auto words = panel::label(g.engine(), note, s.note, 0, 0, 28, kPanelW - 110, "Arial");
    panel::fitWidth(words, kPanelW - 100);
    // Cleared as soon as it is on screen, so a later rebuild, such as turning the page, does not
    // show it again.
    s.note.clear();
    const eng::WeakObject weak = note;
    g.engine().tweens().wait(note, kConfirmMs, kTag, [gp, weak] {
      // The note may have gone with its page before the wait ends, hence the weak pointer.
      if (auto n = weak.lock()) gp->engine().tweens().to(n, {.alpha = 0}, 300, kTag);
    });
  }
  backKey(g, page);
}

void aboutPage(game::Game& g, const eng::GroupPtr& page) {
  auto& en = g.engine();
  panel::label(en, page, "Whirly Shake", 768 / 2.0, kTop + 170, 56, 0, "CherryBomb")->name = "aboutName";
  panel::label(en, page, catalogue::format(g.tr(kVersion), {g.version()}), 768 / 2.0, kTop + 240, 32, 0, "Arial")->name =
      "aboutVersion";
  auto licence = panel::label(en, page, g.tr(kLicence), 768 / 2.0, kTop + 300, 30, kPanelW - 80, "Arial");
  // Anchored at its top edge, so words that wrap onto more lines grow downwards and not up into
  // the version line. The two texts below do the same.
  licence->anchorY = 0;
  licence->name = "aboutLicence";
  auto made = panel::label(en, page, g.tr(kMadeWith), 768 / 2.0, kTop + 390, 30, kPanelW - 80);
  made->anchorY = 0;
  made->name = "aboutMadeWith";
  // The works' names and licences, as the package's credits give them.
  std::string credits;
  if (auto path = en.resources().pathFor("assetData/credits.txt")) {
    eng::ReadFault fault;
    if (auto text = eng::readFileUpTo(*path, 64 * 1024, fault)) {
      bool started = false;
      for (const std::string_view line : eng::splitAt(*text, '\n')) {
        if (line == "Fonts" || line == "Libraries") started = true;
        // The works' own lines: two spaces in, a name, " - " and a licence;
        // a name too long for one line goes on in the next.
        if (started && line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] != ' ') {
          // Looks at the last line gathered so far: without a " - " it has no licence yet, so this
          // line belongs to it. "  A long name" followed by "  and its end - MIT" becomes "A long
          // name and its end - MIT".
          const bool goesOn = !credits.empty() && credits.substr(credits.rfind('\n') + 1).find(" - ") == std::string::npos;
          if (!credits.empty()) credits += goesOn ? " " : "\n";
          credits += line.substr(2);
        }
      }
    }
  }
  // Also reached when the file could not be read or had no line of the expected form. The page is
  // still built, with an empty list.
  if (credits.empty()) en.print("about: assetData/credits.txt is missing from the resource folder");
  auto list = panel::label(en, page, credits, 768 / 2.0, kTop + 470, 24, kPanelW - 80, "Arial");
  list->anchorY = 0;
  list->name = "aboutCredits";
  backKey(g, page);
}

void build(game::Game& g, const eng::ObjectPtr& corner) {
  // The cast is not checked, so corner must be the group made by show(), which also carries the
  // State record.
  auto cg = std::static_pointer_cast<eng::Group>(corner);
  // The old page goes before the new one is made, so there is only one "cornerPage" to find next
  // time. Whatever has to last from one build to the next must be in State or the game, not in the
  // page.
  if (auto old = cg->findByName("cornerPage")) old->removeSelf();
  auto page = eng::newGroup(cg);
  page->name = "cornerPage";
  State& s = corner->fields<State>();
  switch (s.page) {
    case Page::Main: mainPage(g, page); break;
    case Page::Languages: languagesPage(g, page); break;
    case Page::Photos: photosPage(g, page, s); break;
    case Page::About: aboutPage(g, page); break;
  }
  // The title and the close button, in the corner's language.
  auto title = panel::label(g.engine(), page, g.tr("For grown-ups"), 768 / 2.0 - 40, kTop + 80, 44);
  title->name = "cornerTitle";
  // Centred at 344 and at most 440 wide, the title ends by 564, clear of the close key, which
  // starts at 604.
  panel::fitWidth(title, kPanelW - 260);
  game::Game* gp = &g;
  panel::key(g.engine(), page, "cornerClose", kLeft + kPanelW - 75, kTop + 75, 110, 110, "X", 56, panel::kClose,
             [gp](const eng::ObjectPtr& k) {
               if (auto c = panel::enclosing(k, "corner")) {
                 gp->engine().print("corner closed");
                 // Removes the whole corner, its State included, so the next one starts again on
                 // the main page.
                 c->removeSelf();
               }
             });
}

// What the corner's button keeps while it is held.
struct Hold {
  // Both run for kHoldMs from the start of the press; 0 means there is none to cancel.
  eng::TweenHandle wait = 0, grow = 0;
  bool ready = false;  // held long enough: the tap that ends the press opens
};

// Stops both timers and puts the button back to its size. ready is left alone on purpose: the end
// of the press comes through here, and the tap listener still has to read it.
void letGo(eng::Engine& en, const eng::ObjectPtr& button) {
  Hold& h = button->fields<Hold>();
  en.tweens().cancel(h.wait);
  en.tweens().cancel(h.grow);
  h.wait = h.grow = 0;
  button->xScale = button->yScale = 1;
}

void open(game::Game& g, const eng::GroupPtr& view) {
  // One corner or one question at a time: a further tap while either is in the view does nothing.
  if (view->findByName("corner") || view->findByName("parentalGate")) return;
  if (!g.globals().parentalGate) {
    show(g, view);
    return;
  }
  game::Game* gp = &g;
  // The question can stay up for as long as the grown-up takes, and the menu may go meanwhile. The
  // weak pointer does not keep the view alive, and removed() catches a view that something else
  // still holds after it has left the screen.
  const std::weak_ptr<eng::Group> weakView = view;
  parentalGate::show(g.engine(), view, g.catalogue(), [gp, weakView] {
    if (auto v = weakView.lock(); v && !v->removed()) show(*gp, v);
  });
}

}  // namespace

eng::GroupPtr addButton(game::Game& g, const eng::GroupPtr& view) {
  auto b = eng::newGroup(view);
  b->name = "cornerButton";
  b->x = 768 - 20 - kButtonSize / 2;
  b->y = 20 + kButtonSize / 2;
  auto img = g.engine().newImageRect(b, kButtonPicture, kButtonSize * 0.62, kButtonSize * 0.62);
  (void)img;
  // A larger place to hold than the picture, the size of a finger.
  auto pad = eng::newRect(b, 0, 0, kButtonSize, kButtonSize);
  pad->drawn = false;
  pad->alpha = 0.01;
  game::Game* gp = &g;
  // Held kHoldMs without straying, it swells to its full size; the tap
  // that ends that press opens the check (so that the release does not
  // land on the check itself).
  b->addTouchListener([gp](const eng::TouchEvent& e) {
    auto& en = gp->engine();
    const eng::ObjectPtr button = e.target;
    switch (e.phase) {
      case eng::Phase::Began: {
        en.touch().setFocus(button);
        // Clears what an earlier press may have left, so two swelling tweens or two waits never
        // run on the button together.
        letGo(en, button);
        Hold& h = button->fields<Hold>();
        h.ready = false;
        // It swells while it is held, so a grown-up sees it answer.
        h.grow = en.tweens().to(button, {.xScale = kHoldScale, .yScale = kHoldScale}, kHoldMs, kTag);
        const eng::WeakObject weak = button;
        h.wait = en.tweens().wait(button, kHoldMs, kTag, [gp, weak] {
          auto bt = weak.lock();
          // If the press can no longer end in a tap, the button is not armed, as there would be no
          // tap to use it.
          if (!bt || !gp->engine().touch().tapPossible()) return;
          bt->fields<Hold>().ready = true;
          gp->engine().print("corner button held");
        });
        return true;
      }
      case eng::Phase::Moved: return true;
      case eng::Phase::Ended:
      case eng::Phase::Cancelled:
        // Both ways a press can end give back the focus taken when it began.
        en.touch().setFocus(nullptr);
        letGo(en, button);
        // A cancelled press disarms the button. An ended one leaves ready set for the tap listener
        // below.
        if (e.phase == eng::Phase::Cancelled) button->fields<Hold>().ready = false;
        return true;
    }
    return true;
  });
  b->addTapListener([gp](const eng::TapEvent& e) {
    Hold& h = e.target->fields<Hold>();
    // A short tap is answered but opens nothing.
    if (!h.ready) return true;
    // Used up before open() is called, so one hold opens the way once.
    h.ready = false;
    if (auto v = e.target->parentGroup()) open(*gp, v);
    return true;
  });
  return b;
}

eng::GroupPtr show(game::Game& g, const eng::GroupPtr& parent) {
  auto c = eng::newGroup(parent);
  c->name = "corner";
  c->fields<State>();
  auto dim = panel::backdrop(c, panel::kDim);
  dim->name = "cornerBackdrop";
  auto p = panel::box(c, 768 / 2.0, 1136 / 2.0, kPanelW, kPanelH, panel::kCream);
  p->name = "cornerPanel";
  p->cornerRadius = 48;
  // Touches and taps on the panel between its keys stop here and do not go on to what lies
  // beneath.
  p->addTouchListener([](const eng::TouchEvent&) { return true; });
  p->addTapListener([](const eng::TapEvent&) { return true; });
  build(g, c);
  g.engine().print("corner shown");
  return c;
}

}  // namespace corner
