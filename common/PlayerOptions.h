#pragma once

/// The player's two comfort options, off by default: colour-blind patterns
/// over the colours of segments and balls, and reduced motion (no screen
/// shake, still background pentagons, shards that fade in place). Both are
/// kept in the key-value store under "com.zup.yulox.opt." keys and read once
/// at start; a change is stored at once. With both off the game looks and
/// moves as it always has.
class PlayerOptions {
public:
  static constexpr const char* kColourPatternsKey = "com.zup.yulox.opt.colourPatterns";
  static constexpr const char* kReducedMotionKey = "com.zup.yulox.opt.reducedMotion";

  /// The process's options; both off until `load`.
  static PlayerOptions& current();

  /// Reads both from the store (off when a key is missing).
  void load();
  /// Both off again, the store untouched (tests).
  void reset();

  [[nodiscard]] bool colourPatterns() const { return colourPatterns_; }
  [[nodiscard]] bool reducedMotion() const { return reducedMotion_; }
  /// Sets and stores; a store that cannot write keeps the value for this run
  /// (the store retries and says why on standard error).
  void setColourPatterns(bool on);
  void setReducedMotion(bool on);

private:
  bool colourPatterns_ = false;
  bool reducedMotion_ = false;
};
