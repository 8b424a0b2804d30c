#pragma once
// What can be wrong with a data file the game reads: the file itself
// (fileParsing), a screen layout as a whole (assetManager), or one record
// of a layout (factory). A fault is a value naming what is wrong and where;
// line() gives the one console line that reports it, and nobody compares
// those lines.

#include <cstddef>
#include <optional>
#include <string>

namespace eng {
class Console;
}

namespace loadFault {

enum class Kind {
  // The file: nothing is read.
  NoSuchFile,  // not in the folder (or not inside it)
  Unreadable,  // there, but it cannot be opened and read
  Empty,
  NotJson,
  TooDeep,  // nested deeper than limit levels
  // A layout as a whole: nothing is built.
  NotAnObject,        // the top level; found: its JSON type
  NoRecordList,       // "display_objects" is missing
  RecordListNotAList, // found: its JSON type
  // A layout that is built all the same.
  TooManyRecords,  // count records; the first limit are built
  RepeatedNames,   // count records repeat the name of an earlier one
  // One record: it is skipped.
  RecordNotAnObject,  // found: its JSON type
  KeyMissing,
  KeyWrongType,   // expected: "a number"; found: the JSON type
  BadColor,       // not an array of 1 to 4 numbers
  UnknownKind,    // found: the record's "type"
  BadFrameCount,  // "frames" is no whole number from 0 up
  OutOfRange,     // number: a number beyond limit either way (no screen is that large)
  Unexpected,     // found: what the JSON reader said
  // One record that is built all the same.
  MissingImage,   // found: the path; drawn as a placeholder
  TooManyFrames,  // number: the frames asked for; the first limit are built
  MissingFrames,  // count of total frames are missing; found: the first of them
};

struct Fault {
  Kind kind = Kind::NoSuchFile;
  // The file as the game names it ("assetData/menu/menu.json"), and whether
  // it is a screen layout (lines begin "layout fault:") or another data file.
  std::string file;
  bool layout = true;
  // A record: its index in "display_objects" (-1: not from a list) and its
  // "name", when it has one.
  int record = -1;
  std::optional<std::string> name;
  // The key at fault, with the sub-record it is in ("clone.filename").
  std::string key;
  std::string expected, found;
  double number = 0;
  std::size_t count = 0, total = 0;
  int limit = 0;
};

// The console line of a fault.
std::string line(const Fault& fault);
// Prints it on the console.
void report(const eng::Console& console, const Fault& fault);

}  // namespace loadFault
