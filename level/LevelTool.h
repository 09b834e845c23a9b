#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/SAXParser.h"
#include "level/MapReader.h"

class LevelReadListener;

/// The level tools of the executable, for level designers and tests:
/// "--dump-levels FILE" prints the model read from FILE as JSON, and
/// "--check-levels FILE" lists the problems of FILE. Returns the exit code when
/// `argv` asks for a tool (2 for a tool option without FILE), nullopt when it
/// does not. The tools own the process: they point the file search at FILE's
/// folder.
std::optional<int> runLevelTool(int argc, char** argv, std::ostream& out, std::ostream& err);

/// The result of reading a level file for a tool.
struct LevelFileRead {
  engine::RefPtr<MapReader> reader;  // what was read, up to an error
  bool ok = false;                   // the file was read whole
  engine::SAXParser::Error error;    // when not ok; `file` is the path as given
};

/// Reads the level file at `path` (as given on the command line) through the
/// game's reader, watched by `listener` (may be nullptr).
LevelFileRead readLevelFileAt(const std::string& path, LevelReadListener* listener);
