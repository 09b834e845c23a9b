// The game scene's creation, its stage steps and its touch and key handling.
#include "game/HelloWorld.h"

HelloWorld* currentScene = nullptr;

engine::Scene* HelloWorld::createScene() {
  HelloWorld* layer = engine::createAutoreleased<HelloWorld>();
  if (layer == nullptr) {
    return nullptr;
  }
  engine::Scene* scene = engine::Scene::create();
  scene->setName(kSceneName);
  scene->addChild(layer);
  return scene;
}

HelloWorld::~HelloWorld() {
  if (currentScene == this) {
    currentScene = nullptr;
  }
}

bool HelloWorld::init() {
  if (!Layer::init()) {
    return false;
  }
  currentScene = this;
  return true;
}

void HelloWorld::onEnter() {
  Layer::onEnter();
}

void HelloWorld::onExit() {
  Layer::onExit();
}
