/*
 * Reports as JSON the labels and buttons that really show in a scene. Walker goes through the node
 * tree once, handing down the clip box, the menu's enabled state and the level grid, and collects
 * texts, buttons and opaque covers in Drawn, numbered in drawing order. Covering is tested only
 * when the pass is over, because whatever hides an entry is drawn, and so recorded, after it. The
 * records hold plain pointers into the scene, so the tree must not change until writing is done.
 */
#include "app/DrawnFields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/JsonWriter.h"
#include "common/Screen.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "menu/TitleSubmenu.h"

namespace app {

namespace {

using Box = std::array<float, 4>;  // x0, y0, x1, y1

struct DrawnText {
  std::string text;
  Box box;
  float size;
  engine::Color3B color;
  std::string button;  // the name of the menu item the label is part of; empty for none
  std::size_t order;   // place in drawing order
  const engine::Node* node;
};

struct DrawnButton {
  std::string name;
  Box box;
  bool enabled;
  std::size_t order;
  const engine::Node* node;
};

/// An opaque colour layer: what is drawn before it under its box is hidden.
struct Cover {
  Box box;
  std::size_t order;
  const engine::Node* node;
};

struct Drawn {
  std::vector<DrawnText> texts;
  std::vector<DrawnButton> buttons;
  std::vector<Cover> covers;
};

// Shared edges count as inside, so a cover of exactly the same size as a label hides it.
bool contains(const Box& outer, const Box& inner) {
  return outer[0] <= inner[0] && outer[1] <= inner[1] && outer[2] >= inner[2] && outer[3] >= inner[3];
}

// The search starts at node itself, so a node counts as its own ancestor.
bool isAncestorOf(const engine::Node* ancestor, const engine::Node* node) {
  for (; node != nullptr; node = node->getParent()) {
    if (node == ancestor) return true;
  }
  return false;
}

/// True when a cover drawn after `node` (at `order`), and not a part of it
/// (a button's own image), hides all of `box`.
bool isCovered(const Drawn& drawn, const Box& box, std::size_t order, const engine::Node* node) {
  // A single cover has to hide the whole box: a label from x 0 to 100 under two covers, 0 to 50
  // and 50 to 100, is still reported.
  return std::any_of(drawn.covers.begin(), drawn.covers.end(), [&](const Cover& cover) {
    return cover.order > order && contains(cover.box, box) && !isAncestorOf(node, cover.node);
  });
}

/// The upright bounds of `node`'s content on the screen.
Box screenBox(const engine::Node& node) {
  const engine::AffineTransform toWorld = node.getNodeToWorldTransform();
  const engine::Size size = node.getContentSize();
  const std::array<engine::Vec2, 4> corners{engine::Vec2{0.0f, 0.0f}, engine::Vec2{size.width, 0.0f},
                                            engine::Vec2{0.0f, size.height},
                                            engine::Vec2{size.width, size.height}};
  // Starts inside out, so the first corner sets all four bounds. All corners are needed because
  // rotation or mirroring can make any of them the outermost: a 100 by 40 node turned a quarter
  // gives a box 40 wide and 100 high.
  Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const engine::Vec2 corner : corners) {
    const engine::Vec2 p = toWorld.apply(corner);
    box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
  }
  return box;
}

// None when the boxes miss or merely touch: spans 0 to 10 and 10 to 20 would give a cut from 10 to
// 10, which has no width.
std::optional<Box> intersect(const Box& a, const Box& b) {
  const Box cut{std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]), std::min(a[3], b[3])};
  if (cut[0] >= cut[2] || cut[1] >= cut[3]) return std::nullopt;
  return cut;
}

// Both sides must exceed a hundredth of a point, which drops nodes scaled down to almost nothing.
bool hasArea(const Box& box) {
  return box[2] - box[0] > 0.01f && box[3] - box[1] > 0.01f;
}

/// Hundredths of a point: what a reader of the state needs, no float noise.
float rounded(float value) {
  // For example, 12.3456 becomes 1234.56, rounds to 1235 and returns as 12.35.
  return std::round(value * 100.0f) / 100.0f;
}

/// The name of the button `node` is a part of (a menu item, or a slot of
/// `grid`), or "".
std::string itemName(const engine::Node& node, const TitleSubmenu* grid) {
  // Climbs from the parent, so the nearest enclosing item gives the name. For a slot, the climb
  // stops at the direct child of gridNode, however deep the label lies inside it.
  for (const engine::Node* up = node.getParent(); up != nullptr; up = up->getParent()) {
    if (dynamic_cast<const engine::MenuItem*>(up) != nullptr) return up->getName();
    if (grid != nullptr && up->getParent() == grid->gridNode) return up->getName();
  }
  return {};
}

class Walker {
public:
  explicit Walker(Drawn& drawn) : drawn_(drawn) {
    const engine::Size visible = visibleSize();
    screen_ = {0.0f, 0.0f, visible.width, visible.height};
  }

  /// Walks `node` and its subtree in drawing order (children below z 0 first).
  /// `grid`: the level grid `node` lies in, or null.
  void walk(const engine::Node& node, std::optional<Box> clip, bool menuEnabled, const TitleSubmenu* grid) {
    // Leaves out the whole subtree, so a hidden layer does not count as a cover either.
    if (!node.isVisible()) return;
    std::vector<const engine::Node*> children(node.getChildren().begin(), node.getChildren().end());
    // Sorts a copy and leaves the scene's own list alone. The sort must be stable: children with
    // equal z keep their list order, which decides who covers whom.
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
      return a->getLocalZOrder() < b->getLocalZOrder();
    });
    auto walkChildren = [&](bool below) {
      for (const engine::Node* child : children) {
        // Called twice, around the recording of the node itself. With children at z -1, 0 and 2,
        // the order is -1, the node, 0, 2.
        if ((child->getLocalZOrder() < 0) == below) walk(*child, clip, menuEnabled, grid);
      }
    };
    // Replaces the inherited value, so the nearest enclosing menu alone decides.
    if (const auto* menu = dynamic_cast<const engine::Menu*>(&node)) menuEnabled = menu->isEnabled();
    if (const auto* submenu = dynamic_cast<const TitleSubmenu*>(&node)) grid = submenu;
    if (const auto* scroll = dynamic_cast<const engine::ScrollView*>(&node)) {
      const engine::Size view = scroll->getViewSize();
      const engine::Vec2 origin = scroll->convertToWorldSpace(engine::Vec2{0.0f, 0.0f});
      const Box viewBox{origin.x, origin.y, origin.x + view.width, origin.y + view.height};
      // Nested scroll views narrow the clip further. If nothing is left the subtree must be
      // skipped here, because an empty clip passed down would mean no clipping at all.
      clip = clip ? intersect(*clip, viewBox) : std::optional<Box>(viewBox);
      if (!clip) return;
    }
    walkChildren(true);
    record(node, clip, menuEnabled, grid);
    walkChildren(false);
  }

private:
  /// The box of `node` as drawn: on the screen, cut to `clip`; none when
  /// nothing of it shows.
  std::optional<Box> drawnBox(const engine::Node& node, const std::optional<Box>& clip) const {
    Box box = screenBox(node);
    // The screen only decides whether the node counts; the box is not cut to it, so a label
    // halfway off the screen keeps its full bounds.
    if (!hasArea(box) || !intersect(box, screen_)) return std::nullopt;
    if (clip) {
      const std::optional<Box> cut = intersect(box, *clip);
      if (!cut) return std::nullopt;
      box = *cut;
    }
    return box;
  }

  void record(const engine::Node& node, const std::optional<Box>& clip, bool menuEnabled,
              const TitleSubmenu* grid) {
    // Each visible node that gets here takes a number, recorded or not; only the relative order
    // matters.
    const std::size_t order = next_++;
    // Even an opacity of 254 lets something through, so such a layer is not a cover.
    if (dynamic_cast<const engine::LayerColor*>(&node) != nullptr && node.getDisplayedOpacity() == 255) {
      if (const std::optional<Box> box = drawnBox(node, clip)) drawn_.covers.push_back({*box, order, &node});
      return;
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
      if (label->getDisplayedOpacity() == 0 || label->getString().empty()) return;
      if (const std::optional<Box> box = drawnBox(node, clip)) {
        // For an upright label, d is its vertical scale on the screen. A font size of 40 with a
        // fit scale of 0.5 and a scale of 1.5 is reported as 30.
        const float scaleY = std::abs(label->getNodeToWorldTransform().d);
        const float size = static_cast<float>(label->getFontSize()) * label->getFitScale() * scaleY;
        const engine::Color3B tint = label->getDisplayedColor();
        const engine::Color4B text = label->getTextColor();
        // The product is computed as int, so it cannot overflow a byte: 200 tinted by 128 gives
        // 25600 / 255, cut to 100. A tint of 255 leaves the channel unchanged.
        auto channel = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); };
        const engine::Color3B color{channel(text.r, tint.r), channel(text.g, tint.g),
                                    channel(text.b, tint.b)};
        drawn_.texts.push_back({label->getString(), *box, size, color, itemName(node, grid), order, &node});
      }
      return;
    }
    if (const auto* item = dynamic_cast<const engine::MenuItem*>(&node)) {
      if (const std::optional<Box> box = drawnBox(node, clip)) {
        drawn_.buttons.push_back({node.getName(), *box, menuEnabled && item->isEnabled(), order, &node});
      }
      return;
    }
    if (grid == nullptr || node.getParent() != grid->gridNode) return;  // not a slot of the grid
    if (const std::optional<Box> box = drawnBox(node, clip)) {
      // A slot has no menu item to ask, so its state comes from the grid: expertLocked disables
      // all its slots at once, otherwise isMapDone decides by the slot's tag.
      drawn_.buttons.push_back(
          {node.getName(), *box, !grid->expertLocked && grid->isMapDone(node.getTag()), order, &node});
    }
  }

  Drawn& drawn_;
  Box screen_{};
  std::size_t next_ = 0;
};

void writeBox(JsonWriter& json, const Box& box) {
  json.key("box").beginArray();
  for (const float v : box) json.value(rounded(v));
  json.endArray();
}

}  // namespace

void writeDrawnFields(const engine::Scene& scene, JsonWriter& json) {
  Drawn drawn;
  // Starts unclipped, outside any grid and with menus taken as enabled, so an item without a menu
  // above it depends on its own state alone.
  Walker(drawn).walk(scene, std::nullopt, true, nullptr);
  json.key("texts").beginArray();
  for (const DrawnText& text : drawn.texts) {
    if (isCovered(drawn, text.box, text.order, text.node)) continue;
    json.beginObject().field("text", text.text);
    writeBox(json, text.box);
    json.field("size", rounded(text.size));
    json.key("color").beginArray().value(text.color.r).value(text.color.g).value(text.color.b).endArray();
    if (!text.button.empty()) json.field("button", text.button);
    json.endObject();
  }
  json.endArray();
  json.key("buttons").beginArray();
  for (const DrawnButton& button : drawn.buttons) {
    if (isCovered(drawn, button.box, button.order, button.node)) continue;
    json.beginObject().field("name", button.name);
    writeBox(json, button.box);
    json.field("enabled", button.enabled).endObject();
  }
  json.endArray();
}

}  // namespace app
