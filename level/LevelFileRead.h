#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/SAXParser.h"
#include "level/MapReader.h"

class LevelReadListener;

/// The result of reading a level file for a tool.
struct LevelFileRead {
  engine::RefPtr<MapReader> reader;  // what was read, up to an error
  bool ok = false;                   // the file was read whole
  engine::SAXParser::Error error;    // when not ok; `file` is the path as given
};

/// Reads the level file at `path` (as given on the command line) through the
/// game's reader, watched by `listener` (may be nullptr). Points the file
/// search at the file's folder (the tools own the process).
LevelFileRead readLevelFileAt(const std::string& path, LevelReadListener* listener);
