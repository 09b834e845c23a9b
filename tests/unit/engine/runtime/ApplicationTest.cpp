/*
 * Checks that an application object is the global instance exactly while it lives, and that the
 * context attributes it requests can be read back.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Application.h"

namespace engine {
namespace {

class TestApplication : public Application {
public:
  // The last four values are alpha, depth, stencil and multisampling, in the order the struct
  // declares them.
  void initGLContextAttrs() override { setContextAttributes({8, 8, 8, 0, 16, 0, 4}); }
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

TEST(ApplicationTest, AnApplicationIsInstalledForItsLifetime) {
  EXPECT_EQ(Application::getInstance(), nullptr);
  {
    TestApplication application;
    EXPECT_EQ(Application::getInstance(), &application);
  }
  EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(ApplicationTest, ContextAttributesAreWhatTheApplicationRequested) {
  const ContextAttributes defaults;
  EXPECT_EQ(defaults.depthBits, 24);
  EXPECT_EQ(defaults.stencilBits, 8);
  EXPECT_EQ(defaults.multisamplingCount, 0);
  TestApplication application;
  application.initGLContextAttrs();
  const ContextAttributes requested = Application::getContextAttributes();
  EXPECT_EQ(requested.alphaBits, 0);
  EXPECT_EQ(requested.depthBits, 16);
  EXPECT_EQ(requested.stencilBits, 0);
  EXPECT_EQ(requested.multisamplingCount, 4);
  // The attributes are static and outlive the application object, so the defaults are restored for
  // the tests that follow.
  Application::setContextAttributes(defaults);
}

}  // namespace
}  // namespace engine
