// The one-time migration of legacy progress flags.
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "level/MapReader.h"

namespace {

constexpr const char* kMigrationKey = "com.zup.yulox.patch";
constexpr int kMigrationVersion = 2;

/// The legacy flag "level `number` is unlocked" of earlier installations.
std::string legacyFlagKey(std::size_t number) {
  return "com.zup.yulox.fl." + std::to_string(number);
}

}  // namespace

void MapReader::patchDoneList() {
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  if (store.getIntegerForKey(kMigrationKey) > 1) return;
  store.setIntegerForKey(kMigrationKey, kMigrationVersion);  // before any other work: it runs once
  (void)parseXMLFile("patch.xml");                           // no file gives no names
  for (const engine::RefPtr<GameMap>& map : maps) {
    if (map->isDone()) continue;
    // A name may be listed more than once; every listing counts.
    for (std::size_t j = 0; j < patchNames.size(); ++j) {
      if (patchNames[j] == map->name && store.getBoolForKey(legacyFlagKey(j + 1))) map->done();
    }
  }
}
