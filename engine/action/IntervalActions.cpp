/*
 * Implements actions that change one property of a node over time. `onStart` records the node's
 * present value, and `updateTarget` then computes the value for a progress from that record, so
 * rounding does not build up from step to step in the absolute actions. Those overwrite whatever
 * else changed the property meanwhile, while the ones built on `RelativeValue` take such changes
 * into their base. `updateTarget` is reached both from `update` and from `ActionInterval::apply`,
 * so a change to it affects both paths.
 */
#include "engine/action/IntervalActions.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

using detail::lerp;

/// A byte channel at `t` between two values, rounded and kept within 0-255
/// (eases may overshoot).
std::uint8_t lerpChannel(std::uint8_t from, std::uint8_t to, float t) {
  const float value = std::lerp(static_cast<float>(from), static_cast<float>(to), t);
  // The clamp must come before the cast, because converting an out-of-range float to a byte is
  // undefined. From 200 to 255 at t = 1.1 the value is about 260 and becomes 255.
  return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

/// Height above the straight line at `progress` of `jumps` parabolic hops.
float hopHeight(float height, int jumps, float progress) {
  const float hop = progress * static_cast<float>(jumps);
  const float within = hop - std::floor(hop);  // 0 at the start and end of each hop
  return height * 4.0f * within * (1.0f - within);
}

}  // namespace

// --- MoveTo, MoveBy ------------------------------------------------------------

MoveTo* MoveTo::create(float duration, Vec2 position) {
  return autoreleased(new MoveTo(duration, position));
}

// The start is read here, not at creation, so a move later in a sequence begins where the earlier
// ones left the node.
void MoveTo::onStart() {
  start_ = getTarget()->getPosition();
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
  return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::onStart() {
  position_.begin(getTarget()->getPosition());
}

// --- ScaleTo, ScaleBy ----------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
  return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::onStart() {
  start_ = {getTarget()->getScaleX(), getTarget()->getScaleY()};
}

ScaleBy* ScaleBy::create(float duration, float factor) {
  return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  return autoreleased(new ScaleBy(duration, factorX, factorY));
}

// The base must run first, as it records the scale that the end is computed from. The end is
// replaced on every start, so repeats compound: from 2 with a factor of 1.5, the first run ends at
// 3 and the next at 4.5.
void ScaleBy::onStart() {
  ScaleTo::onStart();
  setEndScale({startScale().x * factor_.x, startScale().y * factor_.y});
}

// --- RotateTo, RotateBy --------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
  return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::onStart() {
  start_ = getTarget()->getRotation();
}

RotateBy* RotateBy::create(float duration, float degrees) {
  return autoreleased(new RotateBy(duration, degrees));
}

// From 10 degrees, a turn by 90 sets 55 halfway. If something else then turns the node to 60, the
// base moves to 15 and the turn ends at 105.
void RotateBy::onStart() {
  rotation_.begin(getTarget()->getRotation());
}

// --- FadeTo, FadeIn, FadeOut ---------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
  return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::onStart() {
  start_ = getTarget()->getOpacity();
}

void FadeTo::updateTarget(Node& target, float progress) {
  target.setOpacity(lerpChannel(start_, end_, progress));
}

// Starts from the node's present opacity, not from 0, so a node that is already opaque shows no
// change.
FadeIn* FadeIn::create(float duration) {
  return autoreleased(new FadeIn(duration));
}

FadeOut* FadeOut::create(float duration) {
  return autoreleased(new FadeOut(duration));
}

// --- TintTo ----------------------------------------------------------------------

TintTo* TintTo::create(float duration, Color3B color) {
  return autoreleased(new TintTo(duration, color));
}

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return create(duration, Color3B{red, green, blue});
}

void TintTo::onStart() {
  start_ = getTarget()->getColor();
}

void TintTo::updateTarget(Node& target, float progress) {
  target.setColor({lerpChannel(start_.r, end_.r, progress), lerpChannel(start_.g, end_.g, progress),
                   lerpChannel(start_.b, end_.b, progress)});
}

// --- JumpBy, JumpTo --------------------------------------------------------------

JumpBy::JumpBy(float duration, Vec2 delta, float height, int jumps)
    : ActionInterval(duration, Kind::kJumpBy), delta_(delta), height_(height), jumps_(jumps) {
  assert(jumps >= 0);
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
  return autoreleased(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::onStart() {
  position_.begin(getTarget()->getPosition());
}

// The hop height is part of the offset from the base, not added to the present position, so it
// does not pile up over the steps and is gone at progress 1.
void JumpBy::updateTarget(Node& target, float progress) {
  const Vec2 offset = delta_ * progress + Vec2{0.0f, hopHeight(height_, jumps_, progress)};
  target.setPosition(position_.at(target.getPosition(), offset));
}

JumpTo::JumpTo(float duration, Vec2 position, float height, int jumps)
    : ActionInterval(duration, Kind::kJumpTo), end_(position), height_(height), jumps_(jumps) {
  assert(jumps >= 0);
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
  return autoreleased(new JumpTo(duration, position, height, jumps));
}

void JumpTo::onStart() {
  start_ = getTarget()->getPosition();
}

// The position comes from the recorded start and end alone, so moves made by others during the
// jump are overwritten, unlike in `JumpBy`.
void JumpTo::updateTarget(Node& target, float progress) {
  target.setPosition(lerp(start_, end_, progress) + Vec2{0.0f, hopHeight(height_, jumps_, progress)});
}

// --- DelayTime -------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
  return autoreleased(new DelayTime(duration));
}

}  // namespace engine
