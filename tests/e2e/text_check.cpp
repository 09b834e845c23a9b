// Checks what the driver's `texts` and `buttons` say of a run, so that an
// end-to-end test asserts that every text fits and reads.
//
//   text_check layout WIDTH HEIGHT             < driver output
//   text_check contrast STATE FILE [MINIMUM]   < driver output
//
// layout: in every state line, every text and button lies inside the screen
// of WIDTH x HEIGHT design points (on the title, above its black bottom strip
// of 128 points, which covers every page; only the level grid's slots scroll
// under it); no two texts overlap; a text
// overlaps no button but the one it is a part of; no two buttons overlap. Prints one
// line per state ("layout N: T texts, B buttons") and one line per fault.
//
// contrast: the texts of state line STATE (counted from 1) measured on the
// screenshot FILE taken at that moment: the text's own colour against what
// surrounds its glyphs two pixels out (the outline where it has one, else
// what lies behind it), as a WCAG contrast ratio. Prints every text below
// MINIMUM (3 by default) with its ratio, then one summary line.
//
// Boxes may touch: overlaps up to half a point are not faults; two texts'
// line boxes may share their empty leading (see textsOverlap). The JSON is the
// driver's own (no blanks between tokens); only what is needed is read.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DriverJson.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace {

using e2e::Json;
using e2e::Reader;

// --- what a state line draws ----------------------------------------------------------------

using Box = std::array<double, 4>;  // x0, y0, x1, y1, design points, y up

struct Text {
  std::string text;
  Box box{};
  std::array<int, 3> color{};
  std::string button;
};

struct Button {
  std::string name;
  Box box{};
};

struct State {
  std::string scene;
  std::vector<Text> texts;
  std::vector<Button> buttons;
};

Box readBox(const Json* json) {
  Box box{};
  if (json == nullptr || json->items.size() != 4) return box;
  for (std::size_t i = 0; i < 4; ++i) box[i] = json->items[i].number;
  return box;
}

std::vector<State> readStates(std::istream& in) {
  std::vector<State> states;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("{\"scene\"", 0) != 0) continue;
    const std::optional<Json> json = Reader(line).value();
    if (!json) continue;
    State state;
    if (const Json* scene = json->get("scene")) state.scene = scene->text;
    if (const Json* texts = json->get("texts")) {
      for (const Json& item : texts->items) {
        Text text;
        if (const Json* t = item.get("text")) text.text = t->text;
        text.box = readBox(item.get("box"));
        if (const Json* color = item.get("color"); color != nullptr && color->items.size() == 3) {
          for (std::size_t i = 0; i < 3; ++i) text.color[i] = static_cast<int>(color->items[i].number);
        }
        if (const Json* button = item.get("button")) text.button = button->text;
        state.texts.push_back(std::move(text));
      }
    }
    if (const Json* buttons = json->get("buttons")) {
      for (const Json& item : buttons->items) {
        Button button;
        if (const Json* name = item.get("name")) button.name = name->text;
        button.box = readBox(item.get("box"));
        state.buttons.push_back(std::move(button));
      }
    }
    states.push_back(std::move(state));
  }
  return states;
}

// --- layout ---------------------------------------------------------------------------------

constexpr double kSlack = 0.5;  // points two boxes may share

/// Boxes that share more than the slack both ways.
bool overlap(const Box& a, const Box& b) {
  return std::min(a[2], b[2]) - std::max(a[0], b[0]) > kSlack &&
         std::min(a[3], b[3]) - std::max(a[1], b[1]) > kSlack;
}

/// Two texts overlap when their line boxes share more than the slack across
/// and more than the empty part of a line box (the font's leading above the
/// capitals and its room for descenders below the baseline: 40 % of the lower
/// box) up and down: lines of text may stand closer than their boxes.
bool textsOverlap(const Box& a, const Box& b) {
  const double across = std::min(a[2], b[2]) - std::max(a[0], b[0]);
  const double upDown = std::min(a[3], b[3]) - std::max(a[1], b[1]);
  const double lower = std::min(a[3] - a[1], b[3] - b[1]);
  return across > kSlack && upDown > std::max(kSlack, 0.4 * lower);
}

/// The title's bottom strip: black, above every page's content.
constexpr double kTitleStripHeight = 128.0;

/// Inside the screen, and above `floor` (the lowest y a text or button may reach).
bool inside(const Box& box, double width, double height, double floor) {
  return box[0] >= -kSlack && box[1] >= floor - kSlack && box[2] <= width + kSlack &&
         box[3] <= height + kSlack;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

int checkLayout(const std::vector<State>& states, double width, double height) {
  int faults = 0;
  auto fault = [&](std::size_t n, const std::string& what) {
    std::printf("layout %zu: %s\n", n, what.c_str());
    ++faults;
  };
  for (std::size_t s = 0; s < states.size(); ++s) {
    const State& state = states[s];
    const std::size_t n = s + 1;
    std::printf("layout %zu: %zu texts, %zu buttons\n", n, state.texts.size(), state.buttons.size());
    const bool title = state.scene == "title";
    auto check = [&](const Box& box, const std::string& owner, const std::string& what) {
      const bool scrolls = owner.rfind("slot ", 0) == 0;
      if (!inside(box, width, height, 0.0)) {
        fault(n, what + " leaves the screen");
      } else if (title && !scrolls && !inside(box, width, height, kTitleStripHeight)) {
        fault(n, what + " reaches under the bottom strip");
      }
    };
    for (const Text& text : state.texts) check(text.box, text.button, "text " + quoted(text.text));
    for (const Button& button : state.buttons)
      check(button.box, button.name, "button \"" + button.name + "\"");
    for (std::size_t i = 0; i < state.texts.size(); ++i) {
      for (std::size_t j = i + 1; j < state.texts.size(); ++j) {
        if (textsOverlap(state.texts[i].box, state.texts[j].box)) {
          fault(n,
                "texts " + quoted(state.texts[i].text) + " and " + quoted(state.texts[j].text) + " overlap");
        }
      }
      for (const Button& button : state.buttons) {
        if (button.name != state.texts[i].button && overlap(state.texts[i].box, button.box)) {
          fault(n, "text " + quoted(state.texts[i].text) + " covers button \"" + button.name + "\"");
        }
      }
    }
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
      for (std::size_t j = i + 1; j < state.buttons.size(); ++j) {
        if (overlap(state.buttons[i].box, state.buttons[j].box)) {
          fault(n, "buttons \"" + state.buttons[i].name + "\" and \"" + state.buttons[j].name + "\" overlap");
        }
      }
    }
  }
  std::printf("layout: %zu states, %d faults\n", states.size(), faults);
  return faults == 0 ? 0 : 1;
}

// --- contrast -------------------------------------------------------------------------------

double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::array<int, 3> rgb) {
  return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

double contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

/// The contrast of `text` on `image` (pixels a point apart `scale` times),
/// or none when no pixel of the text's colour shows in its box.
std::optional<double> measure(const engine::Texture& image, const Text& text, double scale) {
  const int wide = image.getPixelsWide();
  const int high = image.getPixelsHigh();
  const double screenHeight = high / scale;
  const int x0 = std::clamp(static_cast<int>(std::floor(text.box[0] * scale)), 0, wide);
  const int x1 = std::clamp(static_cast<int>(std::ceil(text.box[2] * scale)), 0, wide);
  const int y0 = std::clamp(static_cast<int>(std::floor((screenHeight - text.box[3]) * scale)), 0, high);
  const int y1 = std::clamp(static_cast<int>(std::ceil((screenHeight - text.box[1]) * scale)), 0, high);
  const int w = x1 - x0;
  const int h = y1 - y0;
  if (w <= 4 || h <= 4) return std::nullopt;
  // The glyphs' fill: pixels of the text's own colour, give or take rounding.
  std::vector<char> fill(static_cast<std::size_t>(w * h), 0);
  int filled = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const engine::Color4B p = image.getPixel(x0 + x, y0 + y);
      const int d =
          std::abs(p.r - text.color[0]) + std::abs(p.g - text.color[1]) + std::abs(p.b - text.color[2]);
      if (d <= 12) {
        fill[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = 1;
        ++filled;
      }
    }
  }
  if (filled < 10) return std::nullopt;
  auto isFill = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h &&
           fill[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] != 0;
  };
  // What surrounds them: pixels two pixels from the fill and no closer.
  std::vector<double> ring;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (isFill(x, y)) continue;
      bool near = false;
      bool twoOut = false;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          if (!isFill(x + dx, y + dy)) continue;
          (std::abs(dx) <= 1 && std::abs(dy) <= 1 ? near : twoOut) = true;
        }
      }
      if (twoOut && !near) {
        const engine::Color4B p = image.getPixel(x0 + x, y0 + y);
        ring.push_back(luminance({p.r, p.g, p.b}));
      }
    }
  }
  if (ring.empty()) return std::nullopt;
  std::nth_element(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(ring.size() / 2), ring.end());
  return contrast(luminance(text.color), ring[ring.size() / 2]);
}

int checkContrast(const std::vector<State>& states, std::size_t index, const char* file, double minimum) {
  if (index == 0 || index > states.size()) {
    std::fprintf(stderr, "text_check: no state line %zu\n", index);
    return 2;
  }
  const engine::RefPtr<engine::Texture> image(engine::Texture::createFromFile(file));
  if (!image) return 2;
  const double scale = image->getPixelsWide() / 960.0;
  int low = 0;
  int measured = 0;
  for (const Text& text : states[index - 1].texts) {
    const std::optional<double> ratio = measure(*image, text, scale);
    if (!ratio) continue;
    ++measured;
    if (*ratio < minimum) {
      std::printf("contrast %s: %s %.2f:1\n", file, quoted(text.text).c_str(), *ratio);
      ++low;
    }
  }
  std::printf("contrast %s: %d of %zu texts measured, %d below %.0f:1\n", file, measured,
              states[index - 1].texts.size(), low, minimum);
  return low == 0 ? 0 : 1;
}

std::optional<double> parseNumber(std::string_view text) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int run(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "layout" && argc == 4) {
    const auto width = parseNumber(argv[2]);
    const auto height = parseNumber(argv[3]);
    if (width && height) return checkLayout(readStates(std::cin), *width, *height);
  }
  if (mode == "contrast" && (argc == 4 || argc == 5)) {
    const auto index = parseNumber(argv[2]);
    const auto minimum = argc == 5 ? parseNumber(argv[4]) : std::optional<double>(3.0);
    if (index && minimum) {
      return checkContrast(readStates(std::cin), static_cast<std::size_t>(*index), argv[3], *minimum);
    }
  }
  std::fprintf(stderr,
               "usage: text_check layout WIDTH HEIGHT | contrast STATE FILE [MINIMUM]  < driver output\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = run(argc, argv);
  engine::AutoreleasePool::instance().drain();
  return status;
}
