// Picks fields out of the driver's `state` lines, so that an end-to-end test
// compares what it is about and not every field a scene publishes.
//
//   state_pick PATH...  < driver output
//
// Each line that starts with {"scene" becomes one line "PATH=VALUE ..." with
// the raw JSON of each PATH, or "PATH=-" where it is missing. A PATH is keys
// and array indices joined by dots ("grid.slots.0.color"); the step "*" maps
// the rest of the path over an array ("tiles.items.*.percent" gives
// ["25%","33%",...]). Other lines (host calls, messages) pass unchanged.
// The JSON is the driver's own: no blanks between tokens.

#include <cctype>
#include <cstddef>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// The index just past the JSON value that starts at `at`, or npos when the
/// text is not a value there.
std::size_t skipValue(std::string_view text, std::size_t at) {
  if (at >= text.size()) return std::string_view::npos;
  const char first = text[at];
  if (first == '"') {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
      if (text[i] == '\\') {
        ++i;
      } else if (text[i] == '"') {
        return i + 1;
      }
    }
    return std::string_view::npos;
  }
  if (first == '{' || first == '[') {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '"') {
        i = skipValue(text, i);
        if (i == std::string_view::npos) return i;
        --i;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        if (--depth == 0) return i + 1;
      }
    }
    return std::string_view::npos;
  }
  std::size_t i = at;
  while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
  return i;
}

/// The members of an object or the elements of an array: (key, value) pairs,
/// keys empty for arrays. Empty for anything else.
std::vector<std::pair<std::string_view, std::string_view>> children(std::string_view value) {
  std::vector<std::pair<std::string_view, std::string_view>> result;
  if (value.size() < 2 || (value[0] != '{' && value[0] != '[')) return result;
  const bool object = value[0] == '{';
  std::size_t i = 1;
  while (i < value.size() - 1) {
    std::string_view key;
    if (object) {
      const std::size_t keyEnd = skipValue(value, i);
      if (keyEnd == std::string_view::npos) return {};
      key = value.substr(i + 1, keyEnd - i - 2);
      i = keyEnd + 1;  // past ':'
    }
    const std::size_t end = skipValue(value, i);
    if (end == std::string_view::npos) return {};
    result.emplace_back(key, value.substr(i, end - i));
    i = end + 1;  // past ',' or the closing bracket
  }
  return result;
}

std::vector<std::string_view> split(std::string_view path) {
  std::vector<std::string_view> steps;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    steps.push_back(path.substr(start, dot - start));
    if (dot == std::string_view::npos) return steps;
    start = dot + 1;
  }
}

bool isIndex(std::string_view step) {
  if (step.empty()) return false;
  for (char c : step) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

std::optional<std::string> pick(std::string_view value, const std::vector<std::string_view>& steps,
                                std::size_t from) {
  if (from == steps.size()) return std::string(value);
  const std::string_view step = steps[from];
  const auto members = children(value);
  if (step == "*") {
    std::string list = "[";
    for (const auto& member : members) {
      if (list.size() > 1) list += ',';
      list += pick(member.second, steps, from + 1).value_or("-");
    }
    return list + "]";
  }
  const bool array = !value.empty() && value[0] == '[';
  for (std::size_t i = 0; i < members.size(); ++i) {
    const bool match = array ? isIndex(step) && std::stoul(std::string(step)) == i : members[i].first == step;
    if (match) return pick(members[i].second, steps, from + 1);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> paths(argv + 1, argv + argc);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("{\"scene\"", 0) != 0) {
      std::cout << line << '\n';
      continue;
    }
    std::string out;
    for (const std::string& path : paths) {
      if (!out.empty()) out += ' ';
      out += path + "=" + pick(line, split(path), 0).value_or("-");
    }
    std::cout << out << '\n';
  }
  return 0;
}
