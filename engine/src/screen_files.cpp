/*
 * In the browser build, passes questions about each screen's files to the page's script; in other
 * builds the files count as present and asking for them does nothing.
 */
#include "engine/screen_files.h"

namespace eng {

#ifdef __EMSCRIPTEN__
// web/library.js
extern "C" int ws_screen_files_here(const char* screen);
extern "C" void ws_screen_files_wanted(const char* screen);
extern "C" int ws_screen_packages_arrived();
bool screenFilesHere(const std::string& screen) { return ws_screen_files_here(screen.c_str()) != 0; }
void wantScreenFiles(const std::string& screen) { ws_screen_files_wanted(screen.c_str()); }
int screenPackagesArrived() { return ws_screen_packages_arrived(); }
// A negative count is how the script says that everything has arrived.
bool allScreenFilesHere() { return ws_screen_packages_arrived() < 0; }
#else
bool screenFilesHere(const std::string&) { return true; }
void wantScreenFiles(const std::string&) {}
// Stays at 0, not negative, so completion is told by allScreenFilesHere alone.
int screenPackagesArrived() { return 0; }
bool allScreenFilesHere() { return true; }
#endif

}  // namespace eng
