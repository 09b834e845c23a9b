#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

/// A line or lines of text in a TrueType font.
///
/// Lines are separated by '\n' and centred on each other. The content size is
/// the text measured with the font at its point size, one design point a
/// pixel: the widest line's width, and the font height plus one line skip per
/// further line. The text is rasterised at the screen's pixel scale when it is
/// drawn (so it is sharp at every window size), in white, and tinted by the
/// text colour x the node's colour and opacity; a new text re-rasterises this
/// label on its next draw, a new colour does not. Anchor (0.5, 0.5).
class Label : public Node {
public:
  /// `fontFile` is found through FileUtils; `pointSize` is truncated to a
  /// whole size. A font that cannot be opened gives a label that measures
  /// (0, 0) and draws nothing (one "render:" message). Autoreleased.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float pointSize);

  /// Changes the text and the content size.
  void setString(const std::string& text);
  [[nodiscard]] const std::string& getString() const { return text_; }
  /// Multiplies the node's colour and opacity. Default opaque white.
  void setTextColor(Color4B color) { textColor_ = color; }
  [[nodiscard]] Color4B getTextColor() const { return textColor_; }
  [[nodiscard]] int getFontSize() const { return pointSize_; }
  [[nodiscard]] const std::string& getFontFile() const { return fontFile_; }

  // --- hooks -----------------------------------------------------------------
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
  Label(std::string text, std::string fontFile, int pointSize);
  bool init() override;

  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

private:
  void measure();
  /// Makes `texture_` from the text at `pixelsPerPoint`.
  void rasterize(float pixelsPerPoint);
  [[nodiscard]] std::vector<std::string> lines() const;

  std::string text_;
  std::string fontFile_;
  int pointSize_;
  Color4B textColor_;
  RefPtr<Texture> texture_;   // white text; nullptr while not rasterised or empty
  float rasterScale_ = 0.0f;  // pixels per point texture_ was made at; 0: to be made
};

}  // namespace engine
