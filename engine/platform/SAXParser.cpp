/*
 * Runs expat over a whole document in memory and passes its start, end and text events on to a
 * delegate. parse reads a file and hands the bytes to parseText, which creates a fresh expat
 * parser each time, so no parser state carries over between documents. The delegate pointer
 * travels through expat's user data and the handlers turn it back. While XML_Parse runs, running_
 * points at that parser, so a delegate can ask for currentPosition from inside a callback.
 */
#include "engine/platform/SAXParser.h"

// The entity limits are declared only for a library built with DTD support
// (which internal entities need in the first place).
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <array>
#include <cassert>
#include <climits>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 4> kEncodings{"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"};
/// Internal entities may expand a document by this many bytes before expat's
/// limit on their amplification (100 times the input) applies; expat's own
/// default of 8 MiB lets a few KB of entities build megabytes of attribute text.
constexpr unsigned long long kEntityExpansionFreeBytes = 1ull << 20;

struct ParserDeleter {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

// The cast needs exactly the SAXDelegator* that parseText registered. A pointer to a derived class
// stored as void* could have a different address.
SAXDelegator& delegatorOf(void* userData) {
  return *static_cast<SAXDelegator*>(userData);
}

void onStartElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
  delegatorOf(userData).startElement(name, attributes);
}

void onEndElement(void* userData, const XML_Char* name) {
  delegatorOf(userData).endElement(name);
}

void onCharacterData(void* userData, const XML_Char* text, int length) {
  delegatorOf(userData).textHandler(text, length);
}

// Clamps instead of wrapping: with a 32-bit int, 3000000000 gives 2147483647, not a negative line
// number.
int toInt(XML_Size value) {
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

std::string SAXParser::Error::toString() const {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

// The match is exact and case-sensitive, so "utf-8" is refused. On a refusal encoding_ keeps its
// earlier value.
bool SAXParser::init(const char* encoding) {
  for (const auto known : kEncodings) {
    if (known == encoding) {
      encoding_ = known;
      return true;
    }
  }
  return false;
}

bool SAXParser::parse(const std::string& fullPath) {
  const auto text = FileUtils::readFileQuietly(fullPath);
  if (!text) {
    return fail({fullPath, 0, 0, "cannot read the file"});
  }
  return parseText(*text, fullPath);
}

bool SAXParser::parseText(const std::string& text, const std::string& name) {
  assert(delegator_ != nullptr && "setDelegator before parsing");
  // XML_Parse takes the length as an int, so a longer text could not be passed in the single call
  // below.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) {
    return fail({name, 0, 0, "the document is too large"});
  }
  // An encoding given here overrides the one in the document's own XML declaration.
  ParserHandle parser(XML_ParserCreate(encoding_.c_str()));
  if (!parser) {
    return fail({name, 0, 0, "out of memory"});
  }
  XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(), kEntityExpansionFreeBytes);
  XML_SetUserData(parser.get(), delegator_);
  XML_SetElementHandler(parser.get(), onStartElement, onEndElement);
  XML_SetCharacterDataHandler(parser.get(), onCharacterData);
  running_ = parser.get();
  // XML_TRUE marks this as the last chunk, so an element still open at the end is an error.
  const bool parsed =
      XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
  running_ = nullptr;
  if (parsed) {
    return true;
  }
  return fail({name, toInt(XML_GetCurrentLineNumber(parser.get())),
               toInt(XML_GetCurrentColumnNumber(parser.get())) + 1,
               XML_ErrorString(XML_GetErrorCode(parser.get()))});
}

SAXParser::Position SAXParser::currentPosition() const {
  if (running_ == nullptr) return {};
  return {toInt(XML_GetCurrentLineNumber(running_)), toInt(XML_GetCurrentColumnNumber(running_)) + 1};
}

// Returns false so that callers can record, print and return a failure in one statement.
bool SAXParser::fail(Error error) {
  lastError_ = std::move(error);
  std::fprintf(stderr, "xml: %s\n", lastError_.toString().c_str());
  return false;
}

}  // namespace engine
