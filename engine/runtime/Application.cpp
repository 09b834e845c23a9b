/*
 * Holds the process-wide application pointer and the requested context attributes. The attributes
 * live outside the object, so they can be set before one exists and remain after it is destroyed.
 */
#include "engine/runtime/Application.h"

#include <cassert>

namespace engine {

namespace {

Application* installedApplication = nullptr;
ContextAttributes requestedContextAttributes;

}  // namespace

Application* Application::getInstance() {
  return installedApplication;
}

ContextAttributes Application::getContextAttributes() {
  return requestedContextAttributes;
}

void Application::setContextAttributes(const ContextAttributes& attributes) {
  requestedContextAttributes = attributes;
}

Application::Application() {
  assert(installedApplication == nullptr && "one application at a time");
  // Set before the derived constructor's body runs, so getInstance() already works there.
  installedApplication = this;
}

Application::~Application() {
  installedApplication = nullptr;
}

}  // namespace engine
