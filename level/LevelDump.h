#pragma once

#include <iosfwd>
#include <string>

class MapReader;

/// "--dump-levels FILE": prints one JSON document of the model read from
/// `path` and returns 0; for a missing or broken file prints
/// {"ok": false, "error": "FILE:LINE:COLUMN: message"} and returns 1. Floats
/// are printed in their shortest form that reads back to the same float.
int dumpLevels(const std::string& path, std::ostream& out);

/// The {"ok": true, ...} document of `reader`, on one line.
void writeLevelJson(const MapReader& reader, std::ostream& out);
