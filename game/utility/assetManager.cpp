#include "utility/assetManager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "utility/factory.h"
#include "utility/fileParsing.h"

namespace assetManager {

namespace {
void fileFault(const std::string& file, const std::string& problem) {
  eng::printLine("layout fault: " + file + ": " + problem + "; nothing built");
}
}  // namespace

std::map<std::string, eng::ObjectPtr> getAssets(const std::string& layoutName, const eng::GroupPtr& group) {
  std::map<std::string, eng::ObjectPtr> result;
  const std::string file = "assetData/" + layoutName + ".json";
  const auto data = fileParsing::loadData(file, eng::Folder::Resource);
  if (!data) {
    const bool exists = eng::engine().resources().pathFor(file).has_value();
    fileFault(file, exists ? "empty or not valid JSON" : "no such file in the resource folder");
    return result;
  }
  if (!data->is_object()) {
    fileFault(file, std::string("the top level must be a JSON object, not ") + data->type_name());
    return result;
  }
  const auto list = data->find("display_objects");
  if (list == data->end()) {
    fileFault(file, "key \"display_objects\" is missing");
    return result;
  }
  if (!list->is_array()) {
    fileFault(file, std::string("key \"display_objects\" must be an array, not ") + list->type_name());
    return result;
  }
  int index = 0;
  for (const auto& record : *list) {
    auto obj = factory::createObject(record, factory::Source{file, index++});
    if (!obj) continue;
    result[obj->name] = obj;
    if (group) {
      // A frame set is not drawable: its group of frames goes on screen.
      const auto frames = obj->props.obj("group");
      group->insert(frames ? frames : obj);
    }
  }
  return result;
}

}  // namespace assetManager
