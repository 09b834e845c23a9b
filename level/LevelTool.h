#pragma once

#include <iosfwd>
#include <optional>

/// The level tools of the executable, for level designers and tests:
/// "--dump-levels FILE" prints the model read from FILE as JSON, and
/// "--check-levels FILE" lists the problems of FILE. Returns the exit code when
/// `argv` asks for a tool (2 for a tool option without FILE), nullopt when it
/// does not. The tools own the process: they point the file search at FILE's
/// folder.
std::optional<int> runLevelTool(int argc, char** argv, std::ostream& out, std::ostream& err);
