#include "engine/screen_files.h"

namespace eng {

#ifdef __EMSCRIPTEN__
// web/library.js
extern "C" int ws_screen_files_here(const char* screen);
extern "C" void ws_screen_files_wanted(const char* screen);
bool screenFilesHere(const std::string& screen) { return ws_screen_files_here(screen.c_str()) != 0; }
void wantScreenFiles(const std::string& screen) { ws_screen_files_wanted(screen.c_str()); }
#else
bool screenFilesHere(const std::string&) { return true; }
void wantScreenFiles(const std::string&) {}
#endif

}  // namespace eng
