#include "common/HostCalls.h"

#include <variant>
#include <vector>

#include "engine/platform/HostBridge.h"

std::string AppActivityClassName = "com/zup/yulox/AppActivity";

namespace {

/// The four steps of a host call: look the method up; nullopt when the host
/// lacks it; else call it with `arguments` and hand back its answer. The
/// method handle goes out of scope at the end, which releases the bridge's
/// hold on the host class.
std::optional<engine::HostValue> callHost(const char* name, const char* signature,
                                          const std::vector<engine::HostValue>& arguments = {}) {
  const std::optional<engine::HostBridge::Method> method =
      engine::HostBridge::instance().getStaticMethodInfo(AppActivityClassName, name, signature);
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

bool HostCalls::getCloseReq() {
  return answerOf<bool>(callHost("getCloseReq", "()Z")).value_or(false);
}

void HostCalls::exitGame() {
  (void)callHost("exitGame", "()V");
}

void HostCalls::showFavorite() {
  (void)callHost("showFavorite", "()V");
}

std::optional<float> HostCalls::getBannerRatio() {
  return answerOf<float>(callHost("getBannerRatio", "()F"));
}

int HostCalls::bannerLaunchHeight(float visibleHeight) {
  const std::optional<float> ratio = getBannerRatio();
  if (!ratio) return kLaunchHeightWithoutBanner;
  return static_cast<int>(*ratio * visibleHeight);
}

void HostCalls::sendStartMap(int selectedSubmap, int selectedCategory) {
  (void)callHost("sendStartMap", "(II)V", {selectedSubmap, selectedCategory});
}

void HostCalls::rateTheApp() {
  (void)callHost("rateTheApp", "()V");
}
