#include "engine/platform/HostBridge.h"

#include <array>
#include <cassert>
#include <utility>

#include "engine/platform/ScriptedHost.h"

namespace engine {

namespace {

struct HostMethod {
  std::string_view name;
  std::string_view signature;
};

constexpr std::array<HostMethod, 6> kHostMethods{{
    {"getCloseReq", "()Z"},
    {"exitGame", "()V"},
    {"showFavorite", "()V"},
    {"getBannerRatio", "()F"},
    {"sendStartMap", "(II)V"},
    {"rateTheApp", "()V"},
}};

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
    default:
      return false;
  }
}

/// True when `arguments` are what the parameter list of `signature` names.
[[maybe_unused]] bool argumentsMatch(std::string_view signature, const std::vector<HostValue>& arguments) {
  const std::string_view parameters = signature.substr(1, signature.find(')') - 1);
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
    backend = std::make_unique<ScriptedHost>();
  }
  return *backend;
}

void HostBridge::install(std::unique_ptr<HostBridge> backend) {
  assert(backend && "install a backend");
  installed() = std::move(backend);
}

std::string_view HostBridge::signatureOf(std::string_view methodName) {
  for (const HostMethod& method : kHostMethods) {
    if (method.name == methodName) {
      return method.signature;
    }
  }
  return {};
}

std::optional<HostBridge::Method> HostBridge::getStaticMethodInfo(
    [[maybe_unused]] const std::string& classPath, const std::string& methodName,
    const std::string& signature) {
  assert(!classPath.empty() && "name the host's class");
  const std::string_view known = signatureOf(methodName);
  if (known.empty() || known != signature || !provides(methodName)) {
    return std::nullopt;
  }
  return Method([this, methodName, known](const std::vector<HostValue>& arguments) {
    assert(argumentsMatch(known, arguments) && "call with the arguments of the signature");
    (void)known;
    return invoke(methodName, arguments);
  });
}

}  // namespace engine
