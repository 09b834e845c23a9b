#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// One argument or result of a host call.
using HostValue = std::variant<std::monostate, bool, int, float>;

/// Calls into the host activity's static methods, found by class path, method
/// name and signature string ("()Z", "(II)V", ...). A lookup of a method the
/// host lacks fails; the caller then uses its own default.
class HostBridge {
public:
  /// A found method: call it with the arguments its signature names.
  using Method = std::function<HostValue(const std::vector<HostValue>&)>;

  /// The backend the program installed (desktop or scripted).
  static HostBridge& instance();
  static void install(std::unique_ptr<HostBridge> backend);

  virtual ~HostBridge() = default;
  /// The static method, or nullopt when the host has no such method.
  [[nodiscard]] virtual std::optional<Method> getStaticMethodInfo(const std::string& classPath,
                                                                 const std::string& methodName,
                                                                 const std::string& signature) = 0;
};

}  // namespace engine
