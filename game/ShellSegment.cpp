// A segment of a ring or line: its code and colour.
#include "game/ShellSegment.h"

#include "game/HelloWorld.h"
#include "level/MapReader.h"
#include "level/ShellCodes.h"

namespace {

/// The colour a recoloured segment takes for `code`: the colour list entry of
/// a colour code, the scheme's slot of codes 0 to 2, black for any other.
engine::Color3B recolourFor(int code) {
  if (isColorCode(code)) {
    return MapReader::getInstance()->colorForCode(code);
  }
  const ColorScheme scheme = HelloWorld::currentScheme();
  switch (code) {
    case kBreakableCode:
      return scheme.shellType0;
    case kDeadlyCode:
      return scheme.shellType1;
    case kDoubleCode:
      return scheme.shellType2;
    default:
      return engine::Color3B::black();
  }
}

}  // namespace

ShellSegment* ShellSegment::create() {
  return engine::createAutoreleased<ShellSegment>();
}

void ShellSegment::setShellType(int code) {
  if (code == shellType) {
    return;
  }
  if (shellType != -1) {
    const engine::Color3B colour = recolourFor(code);
    for (engine::Node* child : getChildren()) {
      child->setColor(colour);
    }
  }
  shellType = code;
}
