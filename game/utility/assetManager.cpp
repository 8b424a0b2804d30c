#include "utility/assetManager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "utility/factory.h"
#include "utility/fileParsing.h"

namespace assetManager {

namespace {
void fileFault(const eng::Console& console, const std::string& file, const std::string& problem) {
  console.line("layout fault: " + file + ": " + problem + "; nothing built");
}

Assets build(const game::Kit& kit, const std::string& file, const std::optional<nlohmann::json>& data,
             const eng::GroupPtr& group, const std::string& problem) {
  const eng::Console& console = kit.engine->console();
  Assets result;
  if (!data) {
    fileFault(console, file, problem == "no such file" ? "no such file in the resource folder" : problem);
    return result;
  }
  if (!data->is_object()) {
    fileFault(console, file, std::string("the top level must be a JSON object, not ") + data->type_name());
    return result;
  }
  const auto list = data->find("display_objects");
  if (list == data->end()) {
    fileFault(console, file, "key \"display_objects\" is missing");
    return result;
  }
  if (!list->is_array()) {
    fileFault(console, file, std::string("key \"display_objects\" must be an array, not ") + list->type_name());
    return result;
  }
  if (list->size() > static_cast<size_t>(kMaxRecords))
    console.line("layout fault: " + file + ": " + std::to_string(list->size()) + " records; the first " +
                   std::to_string(kMaxRecords) + " are built");
  int index = 0;
  for (const auto& record : *list) {
    if (index >= kMaxRecords || kit.engine->quitRequested()) break;
    auto obj = factory::createObject(kit, record, factory::Source{file, index++});
    if (!obj) continue;
    result[obj->name] = obj;
    if (group) {
      // A frame set is not drawable: its group of frames goes on screen.
      const auto* f = factory::findFields(obj);
      group->insert(f && f->group ? f->group : obj);
    }
  }
  return result;
}
}  // namespace

Assets getAssets(const game::Kit& kit, const std::string& layoutName, const eng::GroupPtr& group) {
  const std::string file = "assetData/" + layoutName + ".json";
  std::string problem;
  const auto data = fileParsing::loadData(kit.engine->resources(), file, eng::Folder::Resource, problem);
  return build(kit, file, data, group, problem);
}

Assets buildLayout(const game::Kit& kit, const std::string& file, std::string_view text, const eng::GroupPtr& group) {
  std::string problem;
  const auto data = fileParsing::decode(text, problem);
  return build(kit, file, data, group, problem);
}

}  // namespace assetManager
