/*
 * Routes host calls by method name to one installed backend. getStaticMethodInfo() asks the
 * backend's provides() and, if it agrees, returns a callable that forwards to invoke(). The class
 * path must be non-empty but plays no part in the lookup.
 */
#include "engine/platform/HostBridge.h"

#include <cassert>
#include <string_view>
#include <utility>

namespace engine {

namespace {

/// The backend until the program installs one: a host without methods.
class NoHost final : public HostBridge {
protected:
  [[nodiscard]] bool provides(const std::string& /*methodName*/,
                              const std::string& /*signature*/) const override {
    return false;
  }
  HostValue invoke(const std::string& /*methodName*/, const std::vector<HostValue>& /*arguments*/) override {
    return {};
  }
};

std::unique_ptr<HostBridge>& installed() {
  static std::unique_ptr<HostBridge> backend;
  return backend;
}

bool matchesType(char code, const HostValue& value) {
  switch (code) {
    case 'Z':
      return std::holds_alternative<bool>(value);
    case 'I':
      return std::holds_alternative<int>(value);
    case 'F':
      return std::holds_alternative<float>(value);
    // A code other than these three matches no value, so a signature using one fails the check.
    default:
      return false;
  }
}

/// True when `arguments` are what the parameter list of `signature` names.
[[maybe_unused]] bool argumentsMatch(std::string_view signature, const std::vector<HostValue>& arguments) {
  const std::size_t close = signature.find(')');
  if (signature.empty() || signature.front() != '(' || close == std::string_view::npos) {
    return false;
  }
  // The text between the parentheses holds one code per argument: "(IF)V" gives "IF", which needs
  // an int and then a float. What follows the parenthesis is not examined.
  const std::string_view parameters = signature.substr(1, close - 1);
  if (parameters.size() != arguments.size()) {
    return false;
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (!matchesType(parameters[i], arguments[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

HostBridge& HostBridge::instance() {
  auto& backend = installed();
  if (!backend) {
    backend = std::make_unique<NoHost>();
  }
  return *backend;
}

void HostBridge::install(std::unique_ptr<HostBridge> backend) {
  assert(backend && "install a backend");
  // The previous backend is destroyed here, so references from instance() and methods obtained
  // from it must not be used afterwards.
  installed() = std::move(backend);
}

std::optional<HostBridge::Method> HostBridge::getStaticMethodInfo(
    [[maybe_unused]] const std::string& classPath, const std::string& methodName,
    const std::string& signature) {
  assert(!classPath.empty() && "name the host's class");
  if (methodName.empty() || !provides(methodName, signature)) {
    return std::nullopt;
  }
  // Name and signature are copied because the callable outlives this call; the backend is held
  // only as a plain pointer.
  return Method([this, methodName, signature](const std::vector<HostValue>& arguments) {
    assert(argumentsMatch(signature, arguments) && "call with the arguments of the signature");
    return invoke(methodName, arguments);
  });
}

}  // namespace engine
