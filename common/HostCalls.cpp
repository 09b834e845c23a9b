#include "common/HostCalls.h"

#include <cassert>
#include <variant>
#include <vector>

#include "engine/platform/HostBridge.h"

std::string AppActivityClassName = "com/zup/yulox/AppActivity";

namespace {

/// The four steps of a host call: look the method up; nullopt when the host
/// lacks it; else call it with `arguments` and hand back its answer. The
/// method handle goes out of scope at the end, which releases the bridge's
/// hold on the host class.
std::optional<engine::HostValue> callHost(std::string_view name,
                                          const std::vector<engine::HostValue>& arguments = {}) {
  const std::string_view signature = HostCalls::signatureOf(name);
  assert(!signature.empty() && "one of the host's methods");
  const std::optional<engine::HostBridge::Method> method = engine::HostBridge::instance().getStaticMethodInfo(
      AppActivityClassName, std::string(name), std::string(signature));
  if (!method) return std::nullopt;
  return (*method)(arguments);
}

/// The `T` of a host's answer, or nullopt when there was none of that type.
template <class T>
std::optional<T> answerOf(const std::optional<engine::HostValue>& answer) {
  if (!answer) return std::nullopt;
  if (const T* value = std::get_if<T>(&*answer)) return *value;
  return std::nullopt;
}

}  // namespace

std::string_view HostCalls::signatureOf(std::string_view methodName) {
  for (const HostMethod& method : kHostMethods) {
    if (method.name == methodName) return method.signature;
  }
  return {};
}

bool HostCalls::getCloseReq() {
  return answerOf<bool>(callHost("getCloseReq")).value_or(false);
}

void HostCalls::exitGame() {
  (void)callHost("exitGame");
}

void HostCalls::showFavorite() {
  (void)callHost("showFavorite");
}

std::optional<float> HostCalls::getBannerRatio() {
  return answerOf<float>(callHost("getBannerRatio"));
}

int HostCalls::bannerLaunchHeight(float visibleHeight) {
  const std::optional<float> ratio = getBannerRatio();
  if (!ratio) return kLaunchHeightWithoutBanner;
  return static_cast<int>(*ratio * visibleHeight);
}

void HostCalls::sendStartMap(int selectedSubmap, int selectedCategory) {
  (void)callHost("sendStartMap", {selectedSubmap, selectedCategory});
}

void HostCalls::rateTheApp() {
  (void)callHost("rateTheApp");
}
