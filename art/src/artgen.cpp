// artgen: draws every picture of the catalog into the resource folder.
//
//   artgen --out DIR [--manifest FILE] [--font FILE] [--only TEXT]
//   artgen --list
//
// With --manifest the catalog must name exactly the paths the manifest
// lists, so the list the tests read never drifts from what is drawn.
#include "catalog.h"
#include "text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An empty string means the option was not given. The font is handed on even when empty, while an
// empty manifest skips the check and an empty only selects the whole catalog.
struct Options {
    std::string out;
    std::string manifest;
    std::string font;
    std::string only;
    bool list = false;
};

// Fails on an unknown word, on an option that ends the line without its value, and when neither
// --list nor --out is present. The word after an option is taken as its value whatever it looks
// like, and a repeated option keeps its last value.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves the loop's own i forward, so the value is not read again as an option.
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--manifest") {
            if (!value(o.manifest)) return false;
        } else if (a == "--font") {
            if (!value(o.font)) return false;
        } else if (a == "--only") {
            if (!value(o.only)) return false;
        } else if (a == "--list") {
            o.list = true;
        } else {
            return false;
        }
    }
    return o.list || !o.out.empty();
}

// ok reports just whether the file could be opened: an empty file gives true and an empty set.
// Repeated lines collapse into one entry.
std::set<std::string> readManifest(const std::string& file, bool& ok) {
    std::set<std::string> paths;
    std::ifstream in(file);
    ok = bool(in);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // The # counts as a comment mark in the first column alone, since leading spaces are not
        // trimmed.
        if (line.empty() || line[0] == '#') continue;
        paths.insert(line);
    }
    return paths;
}

// Compares in both directions and keeps going after a mismatch, so one run reports the whole
// difference.
bool matchesManifest(const art::Catalog& cat, const std::string& file) {
    bool ok = false;
    std::set<std::string> listed = readManifest(file, ok);
    if (!ok) {
        std::fprintf(stderr, "artgen: cannot read manifest %s\n", file.c_str());
        return false;
    }
    std::set<std::string> drawn;
    for (const auto& p : cat.pictures()) drawn.insert(p.path);
    bool same = true;
    for (const auto& p : drawn)
        if (!listed.count(p)) {
            std::fprintf(stderr, "artgen: %s is drawn but not in the manifest\n", p.c_str());
            same = false;
        }
    for (const auto& p : listed)
        if (!drawn.count(p)) {
            std::fprintf(stderr, "artgen: %s is in the manifest but nothing draws it\n", p.c_str());
            same = false;
        }
    // The set drops repeats, so a smaller set than the picture list means two entries share a path
    // and would write the same file.
    if (drawn.size() != cat.pictures().size()) {
        std::fprintf(stderr, "artgen: the catalog names a path twice\n");
        same = false;
    }
    return same;
}

// True when the outermost ring of pixels is fully transparent; else where
// the first pixel that is not lies.
bool borderIsClear(cairo_surface_t* s, int& atX, int& atY) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // An ARGB32 pixel is a native 32-bit word with alpha in its top byte, so the shift works on
    // either byte order. Rows are stride bytes apart, which is why y is applied before the cast.
    auto alpha = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24; };
    for (int x = 0; x < w; ++x)
        for (int y : {0, h - 1})
            if (alpha(x, y)) return atX = x, atY = y, false;
    for (int y = 0; y < h; ++y)
        for (int x : {0, w - 1})
            if (alpha(x, y)) return atX = x, atY = y, false;
    return true;
}

}  // namespace

// Exits with 2 for bad usage, 1 for a manifest mismatch or a failed write, and 0 otherwise.
int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: artgen --out DIR [--manifest FILE] [--font FILE] [--only TEXT] | --list\n");
        return 2;
    }
    const art::Catalog cat = art::fullCatalog();
    if (opt.list) {
        for (const auto& p : cat.pictures()) std::printf("%s\n", p.path.c_str());
        return 0;
    }
    // Runs before anything is written and covers the whole catalog, even when --only narrows the
    // drawing.
    if (!opt.manifest.empty() && !matchesManifest(cat, opt.manifest)) return 1;

    art::loadTitleFont(opt.font);
    if (!art::titleFontIsBubbly()) std::fprintf(stderr, "artgen: lettering falls back to Sans Bold\n");

    // Points into cat, which must stay alive and unchanged until the workers are joined.
    std::vector<const art::Picture*> todo;
    for (const auto& p : cat.pictures())
        if (opt.only.empty() || p.path.find(opt.only) != std::string::npos) todo.push_back(&p);
    // Done before the threads start, because the PNG writer does not create folders.
    for (const auto* p : todo) fs::create_directories(fs::path(opt.out) / fs::path(p->path).parent_path());

    const auto start = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logLock;
    auto worker = [&] {
        // The atomic increment hands each index to one worker. With 3 pictures and 2 workers, the
        // indexes 3 and 4 end the two loops.
        for (size_t i = next++; i < todo.size(); i = next++) {
            const art::Picture& p = *todo[i];
            // Painting happens outside the lock and on several threads at once, so paint functions
            // must not modify shared state.
            cairo_surface_t* s = art::render(p);
            const std::string file = (fs::path(opt.out) / p.path).string();
            cairo_status_t st = cairo_surface_write_to_png(s, file.c_str());
            int bx = 0, by = 0;
            // Reads the pixels, so it has to come before the surface is destroyed. Backdrops fill
            // their edges on purpose and skip it.
            bool clear = !p.cutout || borderIsClear(s, bx, by);
            cairo_surface_destroy(s);
            std::lock_guard<std::mutex> lock(logLock);
            if (st != CAIRO_STATUS_SUCCESS) {
                std::fprintf(stderr, "artgen: cannot write %s: %s\n", file.c_str(), cairo_status_to_string(st));
                ++failures;
            }
            // Only a warning: it leaves the failure count and the exit code alone.
            if (!clear) std::fprintf(stderr, "artgen: warning: %s reaches its border at %d,%d\n", p.path.c_str(), bx, by);
        }
    };
    // hardware_concurrency() may return 0 when the count is unknown; the clamp then still gives
    // one worker.
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < n; ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("artgen: %zu pictures in %lld ms\n", todo.size(), static_cast<long long>(ms));
    return failures ? 1 : 0;
}
