/*
 * Installs a small backend behind HostBridge and looks methods up through the bridge's public
 * interface. A lookup asks provides, and calling the object it returns runs invoke with the
 * arguments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace engine {
namespace {

constexpr const char* kActivity = "org/example/host/AppActivity";

/// A backend with one method, "twice" (I)I, that counts its calls.
class TwiceHost final : public HostBridge {
public:
  // The counter belongs to the test, because install takes ownership of the backend and the test
  // keeps only the number.
  explicit TwiceHost(int* calls) : calls_(calls) {}

protected:
  [[nodiscard]] bool provides(const std::string& methodName, const std::string& signature) const override {
    return methodName == "twice" && signature == "(I)I";
  }
  HostValue invoke(const std::string& /*methodName*/, const std::vector<HostValue>& arguments) override {
    ++*calls_;
    // at and std::get throw on a missing or wrongly typed argument instead of reading garbage.
    return 2 * std::get<int>(arguments.at(0));
  }

private:
  int* calls_;
};

TEST(HostBridgeTest, TheInstalledBackendAnswersByNameAndSignature) {
  int calls = 0;
  HostBridge::install(std::make_unique<TwiceHost>(&calls));
  HostBridge& host = HostBridge::instance();
  const auto twice = host.getStaticMethodInfo(kActivity, "twice", "(I)I");
  ASSERT_TRUE(twice.has_value());
  EXPECT_EQ((*twice)({HostValue(21)}), HostValue(42));
  EXPECT_EQ(calls, 1);
  // A wrong return type, a wrong argument type, a wrong name and an empty name: name and signature
  // must both match.
  for (const auto& [name, signature] : {std::pair{"twice", "(I)V"}, std::pair{"twice", "(F)I"},
                                        std::pair{"thrice", "(I)I"}, std::pair{"", "(I)I"}}) {
    EXPECT_FALSE(host.getStaticMethodInfo(kActivity, name, signature).has_value()) << name << signature;
  }
  EXPECT_EQ(calls, 1);  // a lookup is no call
}

}  // namespace
}  // namespace engine
