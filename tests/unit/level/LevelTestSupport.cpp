/*
 * Gives a level test its own folder, key-value store and search path, and takes them away again.
 * SetUp points the file lookup at that folder, so a file from writeFile is found by its bare name
 * in MapReader::create. The read helpers build on this, usually fed with text from levelXml.
 */
#include "LevelTestSupport.h"

#include <unistd.h>

#include <fstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"

void LevelTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    // Parameterised tests have slashes in their names, which would turn the one folder into nested
    // ones.
    if (c == '/') c = '_';
  }
  // The process id keeps test processes running side by side out of each other's folder.
  folder =
      std::filesystem::temp_directory_path() / ("yulox-level-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  engine::FileUtils::instance().setSearchPaths({folder.string()});
  ASSERT_TRUE(engine::KeyValueStore::instance().open(folder.string()));
  MapReader::resetInstance();
}

void LevelTest::TearDown() {
  MapReader::resetInstance();
  engine::AutoreleasePool::instance().drain();
  engine::KeyValueStore::instance().close();
  std::filesystem::remove_all(folder);
}

void LevelTest::writeFile(const std::string& name, const std::string& xml) const {
  std::ofstream(folder / name, std::ios::binary) << xml;
}

engine::RefPtr<MapReader> LevelTest::read(const std::string& xml) {
  writeFile("level.xml", xml);
  engine::RefPtr<MapReader> reader = MapReader::create("level.xml");
  EXPECT_TRUE(reader) << "not read: " << xml;
  return reader;
}

engine::RefPtr<MapReader> LevelTest::readAsInstance(const std::string& xml) {
  engine::RefPtr<MapReader> reader = read(xml);
  MapReader::resetInstance(reader.get());
  return reader;
}

std::string levelXml(const std::string& body) {
  return "<levels>\n" + body + "\n</levels>\n";
}
