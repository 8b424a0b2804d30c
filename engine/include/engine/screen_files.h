#pragma once
// The files of a screen, in the browser: the page fetches each screen's
// pictures and sounds as a data package of its own while the child plays
// (web/page.js). On the desktop every file is there from the start.

#include <string>

namespace eng {

// Whether the files the screen of that name shows are in the game's files.
bool screenFilesHere(const std::string& screen);
// The game waits for that screen: the page shows its loading bar until
// the files are in, and fetches them before any others.
void wantScreenFiles(const std::string& screen);
// How many of the screens' packages have arrived so far (0 on the desktop):
// when it grows, files once missing may be there.
int screenPackagesArrived();
// Whether every screen's files are here (always on the desktop): until
// then a file that is missing may still come.
bool allScreenFilesHere();

}  // namespace eng
