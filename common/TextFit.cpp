/*
 * Fits texts by giving labels a maximum width, and keeps them readable by comparing the luminance
 * of linearised colours. keepReadable sets the outline on both of its paths, so an earlier outline
 * does not linger.
 */
#include "common/TextFit.h"

#include <algorithm>
#include <cmath>

#include "common/Screen.h"
#include "engine/scene/Label.h"

float screenTextRoom() {
  return visibleSize().width - 2.0f * kTextMargin;
}

void fitToWidth(engine::Label* label, float room) {
  label->setMaxWidth(room);
}

void fitToBox(engine::Label* label, float width, float height) {
  const engine::Size text = label->getTextSize();
  // Turns the height limit into a width, as the label shrinks as a whole: a 300 x 60 text in a 400
  // x 40 box gets 300 * 40 / 60 = 200.
  const float byHeight =
      text.height > height && text.height > 0.0f ? text.width * height / text.height : width;
  label->setMaxWidth(std::min(width, byHeight));
}

float fitRowToWidth(std::span<engine::Label* const> labels, float gaps, float room) {
  float total = gaps;
  for (const engine::Label* label : labels) total += label->getTextSize().width;
  if (total <= room || total <= 0.0f) return 1.0f;
  // Gaps of 20 and labels of 100 and 80 make 200; a room of 150 gives 0.75, so the labels get 75
  // and 60.
  const float factor = room / total;
  for (engine::Label* label : labels) label->setMaxWidth(label->getTextSize().width * factor);
  return factor;
}

namespace {

double linearChannel(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(engine::Color3B color) {
  return 0.2126 * linearChannel(color.r) + 0.7152 * linearChannel(color.g) + 0.0722 * linearChannel(color.b);
}

}  // namespace

double contrastRatio(engine::Color3B a, engine::Color3B b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void keepReadable(engine::Label* label, engine::Color3B textColor, engine::Color3B background) {
  if (contrastRatio(textColor, background) >= kMinimumTextContrast) {
    label->setOutline(engine::Color3B::black(), 0.0f);
    return;
  }
  const engine::Color3B black = engine::Color3B::black();
  const engine::Color3B white = engine::Color3B::white();
  // The glyphs must read inside the outline; of the lines that let them (one
  // always does), the one that also stands out more from the background.
  auto score = [&](engine::Color3B line) {
    const double inside = contrastRatio(line, textColor);
    // Contrast ratios lie between 1 and 21, so taking off 100 ranks a line too close to the text
    // colour below every line that passes.
    return inside >= kMinimumTextContrast ? std::min(inside, contrastRatio(line, background))
                                          : inside - 100.0;
  };
  const engine::Color3B outline = score(black) >= score(white) ? black : white;
  label->setOutline(outline, kTextOutlineWidth);
}
