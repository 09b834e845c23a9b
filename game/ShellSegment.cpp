// A segment of a ring or line: its code and colour.
#include "game/ShellSegment.h"

ShellSegment* ShellSegment::create() {
  return engine::createAutoreleased<ShellSegment>();
}

void ShellSegment::setShellType(int code) {
  shellType = code;
}
