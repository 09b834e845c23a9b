/*
 * Small actions that each make one change to their target, or call a function, when performed;
 * `create` hands them out autoreleased.
 */
#include "engine/action/InstantActions.h"

namespace engine {

Place* Place::create(Vec2 position) {
  return autoreleased(new Place(position));
}

void Place::perform() {
  getTarget()->setPosition(position_);
}

Show* Show::create() {
  return autoreleased(new Show());
}

void Show::perform() {
  getTarget()->setVisible(true);
}

Hide* Hide::create() {
  return autoreleased(new Hide());
}

void Hide::perform() {
  getTarget()->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
  return autoreleased(new RemoveSelf());
}

void RemoveSelf::perform() {
  getTarget()->removeFromParent(true);
}

CallFunc* CallFunc::create(std::function<void()> function) {
  return autoreleased(new CallFunc(std::move(function)));
}

void CallFunc::perform() {
  // An empty function is skipped, since calling an empty `std::function` throws.
  if (function_) function_();
}

}  // namespace engine
