#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/HostBridge.h"

/// The host of tests and the headless driver: its answers are settings, and
/// every call can be logged as one JSON line, e.g.
/// {"host":"sendStartMap","args":[4,1]} or {"host":"getCloseReq","args":[],"result":false}.
///
/// Settings (NAME=VALUE on the command line, `host NAME VALUE` in a script):
///   banner=R        "getBannerRatio" answers R (default 0: no banner yet)
///   close=0|1       "getCloseReq" answers true (default 0)
///   close-after=S   "getCloseReq" answers true once the game clock reaches S seconds
///   missing=A,B     the methods A and B are missing (lookup fails); empty: none
/// It answers the host's six methods (`kHostMethods`); void methods are
/// accepted and do nothing.
class ScriptedHost : public engine::HostBridge {
public:
  using Clock = std::function<float()>;                  // game time in seconds
  using Sink = std::function<void(const std::string&)>;  // takes one JSON line, no '\n'

  /// `clock` is needed for close-after; calls are logged to `sink` when one is given.
  explicit ScriptedHost(Clock clock = {}, Sink sink = {});

  /// Applies "NAME=VALUE"; false with one "host:" message when it is not a setting.
  bool apply(const std::string& setting);
  /// Sets one answer; false with one "host:" message for an unknown name or a bad value.
  bool set(const std::string& name, const std::string& value);
  /// Logs calls to `sink` from now on; an empty sink stops logging.
  void setLogSink(Sink sink) { sink_ = std::move(sink); }

protected:
  [[nodiscard]] bool provides(const std::string& methodName, const std::string& signature) const override;
  engine::HostValue invoke(const std::string& methodName,
                           const std::vector<engine::HostValue>& arguments) override;

private:
  [[nodiscard]] bool closeRequested() const;
  [[nodiscard]] bool setMissing(const std::string& list);
  void log(const std::string& methodName, const std::vector<engine::HostValue>& arguments,
           const engine::HostValue& result) const;

  Clock clock_;
  Sink sink_;                 // empty: no log
  float bannerRatio_ = 0.0f;  // fraction of the screen height
  bool close_ = false;
  std::optional<float> closeAfter_;  // game seconds
  std::set<std::string> missing_;    // method names whose lookup fails
};
