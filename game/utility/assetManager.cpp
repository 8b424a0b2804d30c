/*
 * Turns layout JSON into objects on screen, and lists the picture files a layout names without
 * building anything. getAssets reads a file and buildLayout decodes a text; both hand the data, or
 * the fault that reading left, to build. That makes the records into objects through the factory,
 * puts them in the group and collects them by name.
 */
#include "utility/assetManager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/console.h"
#include "utility/factory.h"
#include "utility/fileParsing.h"
#include "utility/loadFault.h"

namespace assetManager {

namespace {
Assets build(const game::Kit& kit, const std::string& file, const std::optional<nlohmann::json>& data,
             const eng::GroupPtr& group, loadFault::Fault fault) {
  const eng::Console& console = kit.engine->console();
  Assets result;
  // Whatever is wrong with the file, it is a layout's fault.
  fault.file = file;
  fault.layout = true;
  // Used only before the loop, so the result it returns is still empty.
  auto faulty = [&](loadFault::Kind kind, std::string found = {}) {
    fault.kind = kind;
    fault.found = std::move(found);
    loadFault::report(console, fault);
    return result;
  };
  // The caller's reader was given this fault to fill, so its kind is passed on as it came.
  if (!data) {
    loadFault::report(console, fault);
    return result;
  }
  if (!data->is_object()) return faulty(loadFault::Kind::NotAnObject, data->type_name());
  const auto list = data->find("display_objects");
  if (list == data->end()) return faulty(loadFault::Kind::NoRecordList);
  if (!list->is_array()) return faulty(loadFault::Kind::RecordListNotAList, list->type_name());
  // Not a return: this only reports, and the loop below stops at the limit by itself.
  if (list->size() > static_cast<size_t>(kMaxRecords)) {
    fault.kind = loadFault::Kind::TooManyRecords;
    fault.count = list->size();
    fault.limit = kMaxRecords;
    loadFault::report(console, fault);
  }
  int index = 0;
  size_t repeated = 0;
  for (const auto& record : *list) {
    // index counts the records tried, including those the factory refused, so the limit is on
    // records, not on objects built. A request to quit leaves the screen partly built.
    if (index >= kMaxRecords || kit.engine->quitRequested()) break;
    auto obj = factory::createObject(kit, record, factory::Source{file, index++});
    if (!obj) continue;
    // A new name gets an empty slot here, so a filled one means a repeat. With records a, b, a the
    // slot of a ends up with the third object and repeated is 1.
    auto& slot = result[obj->name];
    if (slot) ++repeated;
    slot = obj;
    if (group) {
      // A frame set is not drawable: its group of frames goes on screen.
      const auto* f = factory::findFields(obj);
      group->insert(f && f->group ? f->group : obj);
    }
  }
  if (repeated > 0) {
    fault.kind = loadFault::Kind::RepeatedNames;
    fault.count = repeated;
    loadFault::report(console, fault);
  }
  return result;
}
}  // namespace

Assets getAssets(const game::Kit& kit, const std::string& layoutName, const eng::GroupPtr& group) {
  const std::string file = "assetData/" + layoutName + ".json";
  loadFault::Fault fault;
  const auto data = fileParsing::loadData(kit.engine->resources(), file, eng::Folder::Resource, fault);
  return build(kit, file, data, group, fault);
}

std::vector<std::string> pictures(const game::Kit& kit, const std::string& layoutName) {
  return pictures(kit.engine->resources(), layoutName);
}

std::vector<std::string> pictures(const eng::Resources& files, const std::string& layoutName) {
  loadFault::Fault fault;
  const auto data = fileParsing::loadData(files, "assetData/" + layoutName + ".json", eng::Folder::Resource, fault);
  std::vector<std::string> out;
  if (!data || !data->is_object()) return out;
  const auto records = data->find("display_objects");
  if (records == data->end() || !records->is_array()) return out;
  for (const auto& r : *records) {
    if (!r.is_object()) continue;
    for (const auto& [key, value] : r.items()) {
      // The match is case sensitive, so "filename" needs its own test; the size test leaves out a
      // key that is just "File".
      const bool names = key == "filename" || key == "toggleOn" || key == "toggleOff" ||
                         (key.size() > 4 && key.compare(key.size() - 4, 4, "File") == 0);
      if (!names || !value.is_string()) continue;
      const std::string file = value.get<std::string>();
      if (!file.empty() && std::find(out.begin(), out.end(), file) == out.end()) out.push_back(file);
    }
  }
  return out;
}

Assets buildLayout(const game::Kit& kit, const std::string& file, std::string_view text, const eng::GroupPtr& group) {
  loadFault::Fault fault;
  const auto data = fileParsing::decode(text, fault);
  return build(kit, file, data, group, fault);
}

}  // namespace assetManager
