#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The game's calls into its host activity: six static methods of the class
// that `AppActivityClassName` names, reached through the engine's host bridge.
// They live in common/ because both the title scene (menu/) and the game scene
// (game/) make them.
//
// Every call takes the same four steps: ask the bridge for the static method
// (class path, name, signature); when the host lacks it, skip the call and
// answer the default; otherwise call it with the arguments its signature
// names; then let go of the method (the bridge's handle on the host class).
// Calls run on the main thread and block it until the host returns; the game
// never waits for the host otherwise.

/// The host activity's class path in the virtual machine's slash-separated
/// form. Process-wide; the path belongs to the host.
extern std::string AppActivityClassName;

/// One of the host's static methods: its name and its signature in the
/// virtual machine's type codes (see engine::HostBridge).
struct HostMethod {
  std::string_view name;
  std::string_view signature;
};

/// The host's six methods; the host backends (the scripted host of tests and
/// the driver, the desktop host) answer exactly these.
inline constexpr std::array<HostMethod, 6> kHostMethods{{
    {"getCloseReq", "()Z"},
    {"exitGame", "()V"},
    {"showFavorite", "()V"},
    {"getBannerRatio", "()F"},
    {"sendStartMap", "(II)V"},
    {"rateTheApp", "()V"},
}};

struct HostCalls {
  /// The signature of host method `methodName`, or "" for a name the host never has.
  [[nodiscard]] static std::string_view signatureOf(std::string_view methodName);

  /// Launch height (points) of the balls when the host has no "getBannerRatio".
  static constexpr int kLaunchHeightWithoutBanner = 128;

  /// "getCloseReq" ()Z: true when the host wants the game to close; false
  /// when the host has no such method.
  [[nodiscard]] static bool getCloseReq();
  /// "exitGame" ()V: asks the host to leave the app; nothing without the method.
  static void exitGame();
  /// "showFavorite" ()V: the host's favourite page; nothing without the method.
  static void showFavorite();
  /// "getBannerRatio" ()F: the host banner's height as a fraction of the
  /// screen height; nullopt when the host has no such method.
  [[nodiscard]] static std::optional<float> getBannerRatio();
  /// The balls' launch height for a visible height of `visibleHeight` points:
  /// the whole part of ratio x height (0: no banner yet, ask again later), or
  /// `kLaunchHeightWithoutBanner` when the host has no "getBannerRatio".
  [[nodiscard]] static int bannerLaunchHeight(float visibleHeight);
  /// "sendStartMap" (II)V: reports the start of the map at 0-based position
  /// `selectedSubmap` of mode `selectedCategory`; nothing without the method.
  static void sendStartMap(int selectedSubmap, int selectedCategory);
  /// "rateTheApp" ()V: the host's rating page; nothing without the method.
  static void rateTheApp();
};
