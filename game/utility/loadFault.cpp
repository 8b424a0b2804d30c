/*
 * Words a fault as one line of console text, choosing the sentence by its kind. line() handles
 * files and whole layouts itself, with unread() giving the reason a file was not read, and passes
 * the remaining kinds to recordLine(). Each line ends with the consequence, such as nothing built,
 * record skipped or a placeholder drawn. A kind uses only some of the Fault's fields, so whoever
 * makes the fault must fill the ones its sentence prints.
 */
#include "utility/loadFault.h"

#include "engine/console.h"

namespace loadFault {

namespace {

std::string keyText(const std::string& key) { return "key \"" + key + "\""; }

// What is wrong with a file that could not be read, in a few words.
std::string unread(const Fault& f) {
  // The default stands for TooDeep, as line() calls this for the five file kinds only.
  switch (f.kind) {
    case Kind::NoSuchFile:
      return f.layout ? "no such file in the resource folder" : "no such file";
    case Kind::Unreadable:
      return "cannot be read";
    case Kind::Empty:
      return "empty";
    case Kind::NotJson:
      return "not valid JSON";
    default:
      return "nested deeper than " + std::to_string(f.limit) + " levels";
  }
}

// "layout fault: FILE record N "NAME": ", the start of every line about a record.
std::string where(const Fault& f) {
  // Parts that are not known are left out or replaced: file "a.json", record 3 and name "cup" give
  // "layout fault: a.json record 3 "cup": ", while index -1 without a name gives "layout fault:
  // a.json record (no name): ".
  std::string out = "layout fault:";
  if (!f.file.empty()) out += " " + f.file;
  out += f.record >= 0 ? " record " + std::to_string(f.record) : std::string(" record");
  out += f.name ? " \"" + *f.name + "\"" : std::string(" (no name)");
  return out + ": ";
}

// The endings must match what happens to the record: the kinds that skip it append the shared
// "record skipped", while the last three describe a record that is still built.
std::string recordLine(const Fault& f) {
  const std::string at = where(f), key = keyText(f.key), skipped = "; record skipped";
  switch (f.kind) {
    case Kind::RecordNotAnObject:
      return at + "must be a JSON object, not " + f.found + skipped;
    case Kind::KeyMissing:
      return at + key + " is missing" + skipped;
    case Kind::KeyWrongType:
      return at + key + " must be " + f.expected + ", not " + f.found + skipped;
    case Kind::BadColor:
      return at + key + " must be an array of 1 to 4 numbers" + skipped;
    case Kind::UnknownKind:
      return at + key + " names no known kind: \"" + f.found + "\"" + skipped;
    case Kind::BadFrameCount:
      return at + key + " must be a whole number from 0 up" + skipped;
    case Kind::OutOfRange:
      return at + key + " is " + eng::formatNumber(f.number) + ", beyond any screen (at most " +
             std::to_string(f.limit) + " either way)" + skipped;
    case Kind::Unexpected:
      return at + f.found + skipped;
    case Kind::MissingImage:
      return at + key + " names no image file inside the resource folder: \"" + f.found +
             "\"; drawn as a placeholder";
    case Kind::TooManyFrames:
      return at + key + " asks for " + eng::formatNumber(f.number) + " frames; the first " +
             std::to_string(f.limit) + " are built";
    // line() sends every kind it does not name here, so a new kind without a case in either switch
    // would be printed as missing frames.
    default:  // Kind::MissingFrames
      return at + key + " names " + std::to_string(f.count) + " of " + std::to_string(f.total) +
             " frames that are no image files inside the resource folder, the first \"" + f.found +
             "\"; drawn as placeholders";
  }
}

}  // namespace

std::string line(const Fault& f) {
  const std::string file = "layout fault: " + f.file + ": ", nothing = "; nothing built";
  switch (f.kind) {
    case Kind::NoSuchFile:
    case Kind::Unreadable:
    case Kind::Empty:
    case Kind::NotJson:
    case Kind::TooDeep:
      // Layouts and other data files share these kinds but not the wording. Invalid JSON in
      // "a.json" reads "layout fault: a.json: not valid JSON; nothing built" for a layout and
      // "data file a.json: not valid JSON; not read" otherwise.
      if (f.layout) return file + unread(f) + nothing;
      if (f.kind == Kind::TooDeep)
        return "data file " + f.file + " nests deeper than " + std::to_string(f.limit) + " levels; not read";
      return "data file " + f.file + ": " + unread(f) + "; not read";
    case Kind::NotAnObject:
      return file + "the top level must be a JSON object, not " + f.found + nothing;
    case Kind::NoRecordList:
      return file + keyText("display_objects") + " is missing" + nothing;
    case Kind::RecordListNotAList:
      return file + keyText("display_objects") + " must be an array, not " + f.found + nothing;
    // This kind and the next leave out the "nothing built" ending, because the layout is still
    // built.
    case Kind::TooManyRecords:
      return file + std::to_string(f.count) + " records; the first " + std::to_string(f.limit) + " are built";
    case Kind::RepeatedNames:
      // The verb follows the count: "1 record repeats", "3 records repeat".
      return file + std::to_string(f.count) + (f.count == 1 ? " record repeats" : " records repeat") +
             " the name of an earlier one; each is drawn, and the later is the one the screen uses";
    default:
      return recordLine(f);
  }
}

// The inner line() is the function above, which words the fault; the outer one is the console's
// method, which receives the finished text.
void report(const eng::Console& console, const Fault& f) { console.line(line(f)); }

}  // namespace loadFault
