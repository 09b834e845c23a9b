#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// One argument or result of a host call: nothing (void), boolean, int or float.
using HostValue = std::variant<std::monostate, bool, int, float>;

/// Calls into the host's static methods, found by class path, method name and
/// signature string in the virtual machine's type codes ("()Z", "(II)V": V void,
/// Z boolean, F float, I int). Which methods a host has is the backend's
/// business: the engine names none. Looking up a method the backend lacks, or
/// one with another signature, fails; the caller then uses its own default.
/// Everything runs on the main thread.
class HostBridge {
public:
  /// A found method: call it with the arguments its signature names; answers
  /// what its result code names (a bool for Z, a float for F, nothing for V).
  /// Valid while its backend is installed.
  using Method = std::function<HostValue(const std::vector<HostValue>&)>;

  /// The backend the program installed; until then a host without methods
  /// (every lookup fails).
  static HostBridge& instance();
  /// Makes `backend` the one `instance` answers; the previous one is destroyed.
  static void install(std::unique_ptr<HostBridge> backend);

  virtual ~HostBridge() = default;
  /// The static method, or nullopt when the host has no such method. Any
  /// non-empty class path names the host.
  [[nodiscard]] std::optional<Method> getStaticMethodInfo(const std::string& classPath,
                                                          const std::string& methodName,
                                                          const std::string& signature);

protected:
  /// Whether this backend has `methodName` with exactly `signature`.
  [[nodiscard]] virtual bool provides(const std::string& methodName, const std::string& signature) const = 0;
  /// Runs the method with arguments that match its signature.
  virtual HostValue invoke(const std::string& methodName, const std::vector<HostValue>& arguments) = 0;
};

}  // namespace engine
