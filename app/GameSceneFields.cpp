/*
 * Adds the game scene's fields to the driver's state line. registerGameSceneFields() ties
 * writeGameFields() to the scene's name; when called, that function finds the game layer, takes
 * one snapshot with captureState() and writes it out, leaving rings and overlays to helpers. Apart
 * from the sound setting and the options, the values come from that snapshot. The writers add to
 * an object that is already open and must close exactly what they open.
 */
#include "app/GameSceneFields.h"

#include "app/JsonWriter.h"
#include "app/SceneFields.h"
#include "game/HelloWorld.h"
#include "game/HelloWorldState.h"
#include "level/MapReader.h"

namespace {

/// The game layer of `scene`, or null.
const HelloWorld* gameLayerOf(const engine::Scene& scene) {
  // Looks only at direct children and takes the first match; the cast gives null for children of
  // other types.
  for (const engine::Node* child : scene.getChildren()) {
    if (const auto* layer = dynamic_cast<const HelloWorld*>(child)) return layer;
  }
  return nullptr;
}

// Writes rings and their segments in the order the state holds them, so a reader can rely on the
// array position. No rings give an empty array, not null.
void writeRings(const HelloWorldState& state, app::JsonWriter& json) {
  json.key("rings").beginArray();
  for (const HelloWorldState::Ring& ring : state.rings) {
    json.beginObject();
    json.field("rotation", ring.rotation);
    json.field("scale", ring.scale);
    json.field("tag", ring.tag);
    json.key("segments").beginArray();
    for (const HelloWorldState::Segment& segment : ring.segments) {
      json.beginObject();
      json.field("index", segment.index);
      json.field("code", segment.code);
      json.field("startAngle", segment.startAngle);
      json.field("arcPitch", segment.arcPitch);
      json.field("radius", segment.radius);
      json.endObject();
    }
    json.endArray();
    json.endObject();
  }
  json.endArray();
}

// Each key is written whether or not its overlay exists, with null for an absent one, so scripts
// can look it up without testing for the key. Every branch must write exactly one value after
// key(), or the JSON breaks.
void writeOverlays(const HelloWorldState& state, app::JsonWriter& json) {
  json.key("tutorial");
  if (state.tutorial) {
    json.beginObject().field("y", state.tutorial->y).key("bands").beginArray();
    for (const std::string& band : state.tutorial->bands) json.value(band);
    json.endArray().endObject();
  } else {
    json.null();
  }
  json.key("stageClearedScaleY");
  // Tests whether there is a value, not what it is: a scale of 0 is written as 0, not as null.
  if (state.stageClearedScaleY) {
    json.value(*state.stageClearedScaleY);
  } else {
    json.null();
  }
  json.key("gameOver");
  if (state.gameOver) {
    json.beginObject();
    json.field("visible", state.gameOver->visible);
    json.field("y", state.gameOver->y);
    json.field("menuEnabled", state.gameOver->menuEnabled);
    json.field("continueText", state.gameOver->continueText);
    json.endObject();
  } else {
    json.null();
  }
  json.key("ratingBox");
  // Presence and content are separate here too: a box that exists but is not shown gives
  // {"shown":false}, and no box gives null.
  if (state.ratingBox) {
    json.beginObject().field("shown", *state.ratingBox).endObject();
  } else {
    json.null();
  }
}

void writeGameFields(const engine::Scene& scene, app::JsonWriter& json) {
  const HelloWorld* game = gameLayerOf(scene);
  // A scene without a game layer adds no fields at all, rather than a set of nulls.
  if (game == nullptr) return;
  // One snapshot feeds the fields below, so they describe the same moment.
  const HelloWorldState state = captureState(*game);
  json.field("mapIndex", state.mapIndex);
  json.field("selectedSubmap", state.selectedSubmap);
  json.field("selectedCategory", state.selectedCategory);
  json.key("flags").beginObject();
  json.field("isTermination", state.isTermination);
  json.field("isRevert", state.isRevert);
  json.field("isExpansion", state.isExpansion);
  json.field("isGoRound", state.isGoRound);
  json.field("isColor", state.isColor);
  json.endObject();
  json.field("inputLocked", state.inputLocked);
  json.field("mapReady", state.mapReady);
  json.field("mapFresh", state.mapFresh);
  json.field("titleShown", state.titleShown);
  json.field("gameOverShown", state.gameOverShown);
  json.field("paused", state.paused);
  json.key("failReason");
  // An empty string stands for "no reason" and becomes null; failFlash below follows the same
  // rule.
  if (state.failReason.empty()) {
    json.null();
  } else {
    json.value(state.failReason);
  }
  json.key("failFlash");
  if (state.failFlash.empty()) {
    json.null();
  } else {
    json.value(state.failFlash);
  }
  json.field("continueUsed", state.continueUsed);
  json.field("continuePending", state.continuePending);
  json.field("ballInFlight", state.ballInFlight);
  json.field("launchHeight", state.launchHeight);
  json.field("expandedRings", state.expandedRings);
  writeRings(state, json);
  json.key("lines").beginArray();
  for (const HelloWorldState::Line& line : state.lines) {
    json.beginObject().field("tag", line.tag).field("segments", line.segments).endObject();
  }
  json.endArray();
  // Both lists share one shape, so a single loop writes them. The pairs hold pointers, which
  // avoids copying the lists.
  for (const auto& [name, balls] :
       {std::pair{"balls", &state.balls}, std::pair{"waitingBalls", &state.waitingBalls}}) {
    json.key(name).beginArray();
    for (const HelloWorldState::FlyingBall& ball : *balls) {
      json.beginObject();
      json.field("x", ball.position.x).field("y", ball.position.y).field("colorCode", ball.colorCode);
      json.endObject();
    }
    json.endArray();
  }
  json.field("ballQueue", state.ballQueue);
  json.field("shellWidth", state.shellWidth);
  json.field("mapTitle", state.mapTitle);
  writeOverlays(state, json);
  json.field("shards", state.shards);
  json.field("poolInUse", state.poolInUse);
  // Without a MapReader the key is left out altogether, unlike the null used for absent overlays.
  if (const MapReader* reader = MapReader::getInstance()) json.field("soundOn", reader->soundOn);
  app::writeOptionsField(json);
}

}  // namespace

// Has to run before the first `state` command for that line to carry these fields.
void registerGameSceneFields() {
  app::registerSceneFields(HelloWorld::kSceneName, writeGameFields);
}
