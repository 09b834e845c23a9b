#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Ref.h"
#include "level/MapReader.h"

/// A clean world for one level test: a private folder that is the only file
/// search path and holds the key-value store, no level database instance, and
/// an autorelease pool drained at the end so leaks and double releases show.
class LevelTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes `xml` as file `name` into the test folder.
  void writeFile(const std::string& name, const std::string& xml) const;
  /// A reader of the level file text `xml` (written as "level.xml"), read
  /// through MapReader::create; fails the test when it is not read.
  engine::RefPtr<MapReader> read(const std::string& xml);
  /// Reads `xml` and makes the reader the single instance.
  engine::RefPtr<MapReader> readAsInstance(const std::string& xml);

  std::filesystem::path folder;
};

/// A level file text: `body` inside a root element.
std::string levelXml(const std::string& body);
