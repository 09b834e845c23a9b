#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::test {

/// A fresh director with a running scene, emptied again after the test.
class StageFixture : public ::testing::Test {
protected:
  static constexpr float kFrame = 1.0f / 60.0f;  // seconds

  void SetUp() override {
    director().reset();
    scene = Scene::create();
    director().runWithScene(scene);
  }

  void TearDown() override { director().reset(); }

  static Director& director() { return Director::getInstance(); }

  /// Runs `count` frames of `dt` seconds.
  static void runFrames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) director().mainLoopStep(dt);
  }

  Scene* scene = nullptr;  // the running scene; the director holds it
};

/// A node that writes its stage steps and draws into a shared log, as
/// "enter NAME", "exit NAME", "draw NAME". The subclass extends the steps the
/// usual way: its enter step after the base, its exit step before it.
class LoggingNode : public Node {
public:
  static LoggingNode* create(std::vector<std::string>& log, const std::string& name) {
    return createAutoreleased<LoggingNode>(log, name);
  }

  void onEnter() override {
    Node::onEnter();
    log_.push_back("enter " + getName());
  }
  void onExit() override {
    log_.push_back("exit " + getName());
    Node::onExit();
  }
  void draw(Renderer& /*renderer*/, const AffineTransform& nodeToWorld) override {
    log_.push_back("draw " + getName());
    lastNodeToWorld = nodeToWorld;
  }

  AffineTransform lastNodeToWorld;

  LoggingNode(std::vector<std::string>& log, const std::string& name) : log_(log) { setName(name); }

private:
  std::vector<std::string>& log_;
};

/// A renderer that draws nothing and counts what it is asked to do.
class CountingRenderer : public Renderer {
public:
  void beginFrame(Color3B clearColor) override {
    ++frames;
    lastClearColor = clearColor;
  }
  void endFrame() override { ++finishedFrames; }
  void drawTriangles(const Texture* /*texture*/, std::span<const Vertex> vertices,
                     const AffineTransform& /*nodeToWorld*/) override {
    ++drawCalls;
    if (!vertices.empty()) lastColor = vertices.front().color;
  }
  void pushClip(const Rect& /*worldRect*/) override {}
  void popClip() override {}
  [[nodiscard]] Size getPixelSize() const override { return {1080.0f, 1920.0f}; }
  [[nodiscard]] bool saveScreenshot(const std::string& /*path*/) override { return false; }
  [[nodiscard]] std::uint64_t getDrawCallCount() const override { return drawCalls; }

  int frames = 0;
  int finishedFrames = 0;
  std::uint64_t drawCalls = 0;
  Color3B lastClearColor;
  Color4B lastColor;  // of the first vertex of the last triangles drawn
};

}  // namespace engine::test
