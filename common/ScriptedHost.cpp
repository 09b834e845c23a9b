/*
 * Answers host calls from stored settings. Text enters through apply or set, which check a value
 * before storing it, so a refused setting leaves the earlier answer in place. On the calling side,
 * provides decides whether a method can be found, and invoke picks the answer and logs the call
 * before returning it.
 */
#include "common/ScriptedHost.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "common/HostCalls.h"

using engine::HostValue;

namespace {

// Accepts only text that is a finite number up to its last character: "0.5" gives 0.5, "0.5x"
// fails because parsing stops early, and "inf" parses but fails the finite test.
std::optional<float> parseFloat(const std::string& text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> parseFlag(const std::string& text) {
  if (text == "1" || text == "true") {
    return true;
  }
  if (text == "0" || text == "false") {
    return false;
  }
  return std::nullopt;
}

std::string toJson(const HostValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<Held, bool>) {
          return held ? "true" : "false";
        } else if constexpr (std::is_same_v<Held, int>) {
          return std::to_string(held);
        } else {
          char text[32];
          // Without a precision, to_chars writes the shortest text that reads back as the same
          // value, so 0.1f logs as 0.1. It adds no terminator, hence the string is built up to
          // result.ptr.
          const auto result = std::to_chars(text, text + sizeof text, held);
          return std::string(text, result.ptr);
        }
      },
      value);
}

bool refuse(const std::string& name, const std::string& value, const char* why) {
  std::fprintf(stderr, "host: cannot set %s to \"%s\" (%s)\n", name.c_str(), value.c_str(), why);
  return false;
}

}  // namespace

ScriptedHost::ScriptedHost(Clock clock, Sink sink) : clock_(std::move(clock)), sink_(std::move(sink)) {}

bool ScriptedHost::apply(const std::string& setting) {
  // Only the first '=' splits: "banner=0.5=1" gives the value "0.5=1", which parseFloat then
  // refuses.
  const auto equals = setting.find('=');
  if (equals == std::string::npos) {
    std::fprintf(stderr, "host: \"%s\" is not NAME=VALUE\n", setting.c_str());
    return false;
  }
  return set(setting.substr(0, equals), setting.substr(equals + 1));
}

bool ScriptedHost::set(const std::string& name, const std::string& value) {
  if (name == "banner") {
    const auto ratio = parseFloat(value);
    if (!ratio || *ratio < 0.0f || *ratio > 1.0f) {
      return refuse(name, value, "a fraction of the screen height from 0 to 1");
    }
    bannerRatio_ = *ratio;
  } else if (name == "close") {
    const auto flag = parseFlag(value);
    if (!flag) {
      return refuse(name, value, "0 or 1");
    }
    close_ = *flag;
  } else if (name == "close-after") {
    const auto seconds = parseFloat(value);
    if (!seconds || *seconds < 0.0f) {
      return refuse(name, value, "seconds of game time");
    }
    // Once closeAfter_ is set, closeRequested calls the clock without checking it, and calling an
    // empty std::function throws.
    if (!clock_) {
      return refuse(name, value, "this host has no game clock");
    }
    closeAfter_ = *seconds;
  } else if (name == "missing") {
    return setMissing(value);
  } else {
    return refuse(name, value, "known settings: banner, close, close-after, missing");
  }
  return true;
}

bool ScriptedHost::setMissing(const std::string& list) {
  // Names are gathered aside and moved in at the end, so one bad name leaves missing_ as it was. A
  // valid list replaces the earlier one; it does not add to it.
  std::set<std::string> names;
  for (std::size_t start = 0; start < list.size();) {
    // At the last name find returns npos, which min cuts to the list's size. For
    // "exitGame,rateTheApp" the commas fall at 8 and 19, so start goes 0, 9, 20 and the loop ends.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    if (HostCalls::signatureOf(name).empty()) {
      return refuse("missing", list, ("\"" + name + "\" is not a host method").c_str());
    }
    names.insert(name);
    start = comma + 1;
  }
  missing_ = std::move(names);
  return true;
}

bool ScriptedHost::provides(const std::string& methodName, const std::string& signature) const {
  const std::string_view known = HostCalls::signatureOf(methodName);
  // An unknown name has an empty signature, which would match an empty request without the first
  // test.
  return !known.empty() && known == signature && !missing_.contains(methodName);
}

HostValue ScriptedHost::invoke(const std::string& methodName, const std::vector<HostValue>& arguments) {
  HostValue result;
  if (methodName == "getCloseReq") {
    result = closeRequested();
  } else if (methodName == "getBannerRatio") {
    result = bannerRatio_;
  }
  log(methodName, arguments, result);
  return result;
}

bool ScriptedHost::closeRequested() const {
  // Either setting is enough, so "close=0" does not cancel a close-after time that has been
  // reached.
  return close_ || (closeAfter_ && clock_() >= *closeAfter_);
}

void ScriptedHost::log(const std::string& methodName, const std::vector<HostValue>& arguments,
                       const HostValue& result) const {
  if (!sink_) {
    return;
  }
  std::string line = "{\"host\":\"" + methodName + "\",\"args\":[";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    line += (i > 0 ? "," : "") + toJson(arguments[i]);
  }
  line += "]";
  if (!std::holds_alternative<std::monostate>(result)) {
    line += ",\"result\":" + toJson(result);
  }
  sink_(line + "}");
}
