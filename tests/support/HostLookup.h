#pragma once

// Calls on a host bridge the way the game's code makes them: a lookup by
// class, method name and signature, then a call of what was found. For the
// tests of a host backend (the scripted host, the desktop host).

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/HostBridge.h"

namespace testsupport {

/// The class name the tests look methods up on; a backend answers any.
constexpr const char* kActivity = "org/example/host/AppActivity";

/// Calls METHOD with SIGNATURE on HOST; a failed lookup fails the test (naming
/// the method) and answers an empty value.
inline engine::HostValue callHost(engine::HostBridge& host, const char* method, const char* signature,
                                  std::vector<engine::HostValue> arguments = {}) {
  const auto found = host.getStaticMethodInfo(kActivity, method, signature);
  EXPECT_TRUE(found.has_value()) << method;
  return found ? (*found)(arguments) : engine::HostValue{};
}

/// Whether HOST has METHOD with SIGNATURE; a lookup is no call.
inline bool hasMethod(engine::HostBridge& host, const char* method, const char* signature) {
  return host.getStaticMethodInfo(kActivity, method, signature).has_value();
}

}  // namespace testsupport
