#include "common/TextFit.h"

#include "common/Screen.h"
#include "engine/scene/Label.h"

float screenTextRoom() {
  return visibleSize().width - 2.0f * kTextMargin;
}

void fitToWidth(engine::Label* label, float room) {
  label->setMaxWidth(room);
}

float fitRowToWidth(std::span<engine::Label* const> labels, float gaps, float room) {
  float total = gaps;
  for (const engine::Label* label : labels) total += label->getTextSize().width;
  if (total <= room || total <= 0.0f) return 1.0f;
  const float factor = room / total;
  for (engine::Label* label : labels) label->setMaxWidth(label->getTextSize().width * factor);
  return factor;
}
