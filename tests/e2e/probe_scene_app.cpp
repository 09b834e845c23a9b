// yulox_probe_scene: the `yulox` program with a test scene instead of the
// game, so end-to-end scripts can check the driver, touches, menus, the scroll
// view and screenshots through the real program.
//
// The scene "probe" (design points, 960 wide):
// - a background colour layer (30, 40, 50); after the first press of the
//   button it turns (60, 20, 90);
// - a button: a 200 x 100 menu item centred at (480, 800), red (200, 0, 0)
//   normally, green (0, 200, 0) while pressed;
// - a scroll view at (80, 100), view 800 x 400, over 800 x 1200 of content:
//   blue (0, 0, 220) below y 600 of the content, white above; it starts
//   scrolled to the content's top (offset -800).
// State fields: "presses" (button call-backs), "backs" (back keys),
// "offset" (the scroll view's content offset y), "dragged" (its last touch
// went past the drag threshold).

#include <memory>

#include "app/JsonWriter.h"
#include "app/Program.h"
#include "app/SceneFields.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"

namespace {

struct ProbeState {
  int presses = 0;
  int backs = 0;
  engine::ScrollView* scroll = nullptr;  // owned by the scene
};

ProbeState probe;

engine::Scene* createProbeScene() {
  engine::Scene* scene = engine::Scene::create();
  scene->setName("probe");
  engine::LayerColor* background = engine::LayerColor::create({30, 40, 50, 255});
  scene->addChild(background);

  engine::MenuItem* button = engine::MenuItem::create(engine::LayerColor::create({200, 0, 0, 255}, 200, 100),
                                                      engine::LayerColor::create({0, 200, 0, 255}, 200, 100),
                                                      [background](engine::MenuItem*) {
                                                        ++probe.presses;
                                                        background->setColor({60, 20, 90});
                                                      });
  button->setPosition(480, 800);
  scene->addChild(engine::Menu::createWithItems({button}), 1);

  engine::ScrollView* scroll = engine::ScrollView::create({800, 400});
  scroll->setPosition(80, 100);
  scroll->setContentSize({800, 1200});
  scroll->getContainer()->addChild(engine::LayerColor::create({0, 0, 220, 255}, 800, 600));
  engine::LayerColor* top = engine::LayerColor::create({255, 255, 255, 255}, 800, 600);
  top->setPosition(0, 600);
  scroll->getContainer()->addChild(top);
  scroll->setContentOffset({0, scroll->getMinContentOffset()});
  scene->addChild(scroll, 2);
  probe.scroll = scroll;

  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [](engine::KeyCode key) {
    if (key == engine::KeyCode::Back) ++probe.backs;
  };
  engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene);
  return scene;
}

class ProbeApplication final : public engine::Application {
public:
  void initGLContextAttrs() override {}
  bool applicationDidFinishLaunching() override {
    app::registerSceneFields("probe", [](const engine::Scene&, app::JsonWriter& json) {
      json.field("presses", probe.presses).field("backs", probe.backs);
      json.field("offset", probe.scroll->getContentOffset().y).field("dragged", probe.scroll->isTouchMoved());
    });
    engine::Director::getInstance().runWithScene(createProbeScene());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

}  // namespace

int main(int argc, char** argv) {
  return app::runMain(argc, argv, [] { return std::make_unique<ProbeApplication>(); });
}
