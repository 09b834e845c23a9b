// Feeds arbitrary bytes to the SAX reader: it must answer true or false with an
// error position, and never crash, leak or read out of bounds.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/platform/SAXParser.h"

namespace {

/// Touches every byte the reader hands over, so bad pointers show.
class TouchingDelegator : public engine::SAXDelegator {
public:
  void startElement(const char* name, const char** attributes) override {
    bytes += std::strlen(name);
    for (const char** pair = attributes; *pair != nullptr; pair += 2) {
      bytes += std::strlen(pair[0]) + std::strlen(pair[1]);
    }
    ++depth;
  }
  void endElement(const char* name) override {
    bytes += std::strlen(name);
    assert(depth > 0 && "an end matches a start");
    --depth;
  }
  void textHandler(const char* text, int length) override {
    for (int i = 0; i < length; ++i) {
      bytes += static_cast<unsigned char>(text[i]) & 1u;
    }
  }

  std::size_t bytes = 0;
  int depth = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::SAXParser parser;
  if (!parser.init("UTF-8")) {
    return 0;
  }
  TouchingDelegator delegator;
  parser.setDelegator(&delegator);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (parser.parseText(text, "fuzz.xml")) {
    assert(delegator.depth == 0 && "a well-formed document closes every element");
  } else {
    assert(!parser.lastError().message.empty() && "a failure says why");
  }
  return 0;
}
