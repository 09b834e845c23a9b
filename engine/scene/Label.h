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
///
/// Two options for texts that must fit and read: a maximum width, beyond
/// which the whole text is shrunk (never cut), and an outline, a thin line of
/// another colour round every glyph, drawn under the text.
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

  /// The widest the label may be, in points; 0 (the default) for no limit. A
  /// text measured wider is shrunk as a whole, keeping its proportions: the
  /// content size and the drawing are the text's size x getFitScale(). Kept
  /// for later texts.
  void setMaxWidth(float width);
  [[nodiscard]] float getMaxWidth() const { return maxWidth_; }
  /// 1, or the factor (below 1) the text is shrunk by to keep to the maximum width.
  [[nodiscard]] float getFitScale() const { return fitScale_; }
  /// The text measured at its point size, before any shrinking.
  [[nodiscard]] Size getTextSize() const { return textSize_; }

  /// Draws a line `widthPoints` wide (before any shrinking) in `color` round
  /// every glyph, under the text, at the text's opacity; 0 for none (the
  /// default). The content size does not change.
  void setOutline(Color3B color, float widthPoints);
  [[nodiscard]] float getOutlineWidth() const { return outlineWidth_; }
  [[nodiscard]] Color3B getOutlineColor() const { return outlineColor_; }

  // --- hooks -----------------------------------------------------------------
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
  Label(std::string text, std::string fontFile, int pointSize);
  bool init() override;

  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

private:
  void measure();
  /// Makes `texture_` (and `outlineTexture_`) from the text at `pixelsPerPoint`.
  void rasterize(float pixelsPerPoint);
  /// Forgets the textures: the next draw makes them anew.
  void invalidateTextures();
  [[nodiscard]] std::vector<std::string> lines() const;

  std::string text_;
  std::string fontFile_;
  int pointSize_;
  Color4B textColor_;
  float maxWidth_ = 0.0f;  // points; 0: no limit
  float fitScale_ = 1.0f;  // content size / textSize_
  Size textSize_;          // the text measured at pointSize_
  Color3B outlineColor_;
  float outlineWidth_ = 0.0f;       // points; 0: no outline
  RefPtr<Texture> texture_;         // white text; nullptr while not rasterised or empty
  RefPtr<Texture> outlineTexture_;  // white outlined glyphs; nullptr without an outline
  int outlinePixels_ = 0;           // the outline's width in outlineTexture_
  float rasterScale_ = 0.0f;        // pixels per point texture_ was made at; 0: to be made
};

}  // namespace engine
