/*
 * Turns property-list XML into a sprite sheet in two passes. The parser's events first drive a
 * builder, whose stack of open elements folds into a tree of dictionaries, arrays and leaves. The
 * reader then walks that tree, turning brace-delimited strings into rectangles and points, and
 * dropping a bad frame without failing the sheet. The tree lives inside the builder, so everything
 * the result needs is copied out before the reader returns.
 */
#include "engine/render/SpriteSheetReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/platform/SAXParser.h"

namespace engine {

namespace {

/// Nesting deeper than any frame list needs is refused, so a hostile file
/// cannot exhaust the stack when the tree is torn down.
constexpr std::size_t kMaxDepth = 32;

/// A property-list value: a dictionary, an array or a leaf with its text.
struct PlistValue {
  // Key exists only while its element is open: when it closes, its text moves to the parent's
  // pendingKey, so no Key value reaches the finished tree.
  enum class Kind { Dict, Array, Leaf, Key };
  Kind kind = Kind::Leaf;
  std::string element;  // the element name of a leaf: "string", "integer", "true", ...
  std::string text;
  std::vector<std::string> keys;   // Dict, in file order
  std::vector<PlistValue> values;  // Dict: the value of each key; Array: the items

  // Searches in file order, so the first of two equal keys wins. An array has no keys and finds
  // nothing.
  [[nodiscard]] const PlistValue* find(const std::string& key) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == key) return &values[i];
    }
    return nullptr;
  }
  [[nodiscard]] const PlistValue* findDict(const std::string& key) const {
    const PlistValue* value = find(key);
    return value != nullptr && value->kind == Kind::Dict ? value : nullptr;
  }
  [[nodiscard]] const std::string* findString(const std::string& key) const {
    const PlistValue* value = find(key);
    return value != nullptr && value->kind == Kind::Leaf && value->element == "string" ? &value->text
                                                                                       : nullptr;
  }
  // A property list writes a boolean as an empty element, so its name carries the value. A missing
  // key, a false element or a string reading "true" all give false.
  [[nodiscard]] bool isTrue(const std::string& key) const {
    const PlistValue* value = find(key);
    return value != nullptr && value->element == "true";
  }
};

/// Builds the value tree of a property list from SAX events.
class PlistBuilder final : public SAXDelegator {
public:
  void startElement(const char* name, const char** /*attributes*/) override {
    // The wrapper is never pushed, so the top dictionary sits at the bottom of the stack and
    // becomes the root when it closes.
    if (std::strcmp(name, "plist") == 0) return;
    // With 32 elements open, the next one is refused and not pushed. Later end events may then
    // close the wrong element, which does no harm because malformed_ stays set and root()
    // withholds the tree.
    if (stack_.size() >= kMaxDepth) {
      malformed_ = true;
      return;
    }
    PlistValue value;
    if (std::strcmp(name, "dict") == 0) {
      value.kind = PlistValue::Kind::Dict;
    } else if (std::strcmp(name, "array") == 0) {
      value.kind = PlistValue::Kind::Array;
    } else if (std::strcmp(name, "key") == 0) {
      value.kind = PlistValue::Kind::Key;
    }
    value.element = name;
    stack_.push_back(Frame{std::move(value), {}});
  }

  void endElement(const char* name) override {
    if (std::strcmp(name, "plist") == 0 || stack_.empty() || stack_.back().value.element != name) return;
    // The value is moved out first because popping destroys its frame; the parent is looked up
    // only after the pop, when it is the innermost element.
    PlistValue value = std::move(stack_.back().value);
    stack_.pop_back();
    if (stack_.empty()) {
      // Only the first top-level dictionary is kept.
      if (value.kind == PlistValue::Kind::Dict && !root_) root_ = std::move(value);
      return;
    }
    Frame& parent = stack_.back();
    if (value.kind == PlistValue::Kind::Key) {
      // The key waits here for the next sibling: a key "offset" followed by a string "{1,2}"
      // stores that string under "offset".
      parent.pendingKey = std::move(value.text);
    } else if (parent.value.kind == PlistValue::Kind::Dict) {
      // Key and value are appended together, which keeps keys[i] and values[i] paired as find()
      // requires.
      parent.value.keys.push_back(std::move(parent.pendingKey));
      parent.value.values.push_back(std::move(value));
      // A moved-from string has unspecified content, so it is emptied explicitly before the next
      // key.
      parent.pendingKey.clear();
    } else if (parent.value.kind == PlistValue::Kind::Array) {
      parent.value.values.push_back(std::move(value));
    }
  }

  void textHandler(const char* text, int length) override {
    if (stack_.empty() || length <= 0) return;
    PlistValue& top = stack_.back().value;
    if (top.kind == PlistValue::Kind::Leaf || top.kind == PlistValue::Kind::Key) {
      // A SAX parser may deliver one element's text in several pieces, so each is appended.
      // Whitespace between the children of a dictionary or array never gets here.
      top.text.append(text, static_cast<std::size_t>(length));
    }
  }

  /// The top-level dictionary, unless the nesting was too deep.
  [[nodiscard]] const PlistValue* root() const { return malformed_ || !root_ ? nullptr : &*root_; }

private:
  struct Frame {
    PlistValue value;
    std::string pendingKey;  // of a dictionary: the key of its next value
  };

  std::vector<Frame> stack_;  // open elements, innermost last
  std::optional<PlistValue> root_;
  bool malformed_ = false;
};

// Accepts null so that a findString() result can be passed straight in. "{{2,3},{40,50}}" gives x
// 2, y 3, width 40, height 50.
std::optional<Rect> parseRect(const std::string* text) {
  if (text == nullptr) return std::nullopt;
  const auto numbers = parseBracedNumbers(*text, 4);
  if (!numbers) return std::nullopt;
  const auto& n = *numbers;
  return Rect{n[0], n[1], n[2], n[3]};
}

std::optional<Vec2> parsePoint(const std::string* text) {
  if (text == nullptr) return std::nullopt;
  const auto numbers = parseBracedNumbers(*text, 2);
  if (!numbers) return std::nullopt;
  return Vec2{(*numbers)[0], (*numbers)[1]};
}

bool hasNegativeSize(const Rect& rect) {
  return rect.size.width < 0.0f || rect.size.height < 0.0f;
}

std::optional<SheetFrame> readFrame(const std::string& name, const PlistValue& dict,
                                    const std::string& sheetName) {
  const auto rect = parseRect(dict.findString("frame"));
  // Holds the first problem found, so a frame with several still gets one message.
  const char* problem = nullptr;
  if (!rect || hasNegativeSize(*rect)) {
    problem = "has no valid frame rectangle";
  } else if (dict.isTrue("rotated")) {
    problem = "is stored rotated, which is not supported";
  }
  // Unparsable cap insets count as absent and the frame is kept; only a negative size rejects it.
  const auto capInsets = parseRect(dict.findString("capInsets"));
  if (problem == nullptr && capInsets && hasNegativeSize(*capInsets)) problem = "has negative cap insets";
  if (problem != nullptr) {
    std::fprintf(stderr, "render: %s: frame '%s' %s; left out\n", sheetName.c_str(), name.c_str(), problem);
    return std::nullopt;
  }
  // The rectangle is known to be present here, since its absence would have set a problem. An
  // offset or source size that does not parse gets the same default as a missing one.
  SheetFrame frame{name, *rect, parsePoint(dict.findString("offset")).value_or(Vec2{}), rect->size,
                   capInsets};
  if (const auto source = parsePoint(dict.findString("sourceSize")))
    frame.sourceSize = Size{source->x, source->y};
  return frame;
}

}  // namespace

std::optional<std::vector<float>> parseBracedNumbers(const std::string& text, std::size_t count) {
  std::vector<float> numbers;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    // Braces, commas and blanks are all plain separators, so nesting is not checked:
    // "{{1,2},{3,4}}" and "1 2 3 4" give the same four numbers.
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
      ++p;
      continue;
    }
    float value = 0.0f;
    const auto [next, error] = std::from_chars(p, end, value);
    // from_chars also accepts "inf" and "nan", hence the finiteness test. The size test refuses a
    // number beyond `count` before it is stored.
    if (error != std::errc{} || !std::isfinite(value) || numbers.size() == count) return std::nullopt;
    numbers.push_back(value);
    p = next;
  }
  // Catches too few numbers, including empty text, for which the loop never runs.
  if (numbers.size() != count) return std::nullopt;
  return numbers;
}

std::optional<SpriteSheet> readSpriteSheet(const std::string& text, const std::string& name) {
  PlistBuilder builder;
  SAXParser parser;
  if (!parser.init("UTF-8")) return std::nullopt;
  parser.setDelegator(&builder);
  if (!parser.parseText(text, name)) return std::nullopt;
  const PlistValue* root = builder.root();
  const PlistValue* frames = root != nullptr ? root->findDict("frames") : nullptr;
  if (frames == nullptr) {
    std::fprintf(stderr, "render: %s: no frames dictionary\n", name.c_str());
    return std::nullopt;
  }
  SpriteSheet sheet;
  for (std::size_t i = 0; i < frames->keys.size(); ++i) {
    const PlistValue& value = frames->values[i];
    // An entry that is not a dictionary is skipped without a message, unlike a bad frame.
    if (value.kind != PlistValue::Kind::Dict) continue;
    if (auto frame = readFrame(frames->keys[i], value, name)) sheet.frames.push_back(std::move(*frame));
  }
  // root cannot be null here, because frames was found through it. Without metadata the sheet
  // keeps its defaults, and edgesBled stays false.
  if (const PlistValue* metadata = root->findDict("metadata")) {
    if (const std::string* file = metadata->findString("textureFileName")) sheet.textureFileName = *file;
    if (const auto size = parsePoint(metadata->findString("size"))) sheet.size = Size{size->x, size->y};
    sheet.edgesBled = metadata->isTrue("edgesBled");
  }
  return sheet;
}

}  // namespace engine
