/*
 * Puts solved maps into four text forms: a one-line record passed from a child process to its
 * parent, a line for people, a JSON document, and a driver script that plays the plan. toRecord
 * and fromRecord are a pair and must keep the same fields in the same order. Tap frames are stored
 * on the answer's own count; the JSON shifts them to start at the unlock frame, and the script
 * shifts them to start at its play command.
 */
#include "app/SolverReport.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/JsonWriter.h"
#include "app/SolverStage.h"
#include "common/ModeNames.h"

namespace app {

namespace {

/// A figure with a fixed number of decimals, so that text and JSON do not
/// change with float noise.
double rounded(double value, int decimals) {
  // With 3 decimals, 2.3456 becomes 2345.6, then 2346, then 2.346.
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

/// The taps of a plan counted from the map's first playable frame (1 = the
/// first frame a shot can leave in).
std::vector<int> playFrames(const MapAnswer& answer) {
  std::vector<int> frames;
  // With an unlock frame of 120, a tap at 130 is written as 10. These numbers are what a later run
  // reads as a hint, where anything below 1 is refused.
  for (const int tap : answer.taps) frames.push_back(tap - answer.unlockFrame);
  return frames;
}

/// The driver lines that clear `map` from the title: `play`, then the taps.
/// Ends right after the frame in which the clear was stored.
void writePlay(std::ostringstream& script, const SolvedMap& map, int playOffset) {
  script << "play " << map.category << " " << map.position << "\n";
  int frame = 0;  // frames run since `play`
  for (const int tap : map.answer.taps) {
    const int at = tap + playOffset;  // the frame since `play` in which this shot leaves
    // A tap accounts for one frame itself, so the wait stops one frame short of it. With an offset
    // of 5, taps at 10 and 12 and the clear at 20, the script is frames 14, tap, frames 1, tap,
    // frames 8. Taps in neighbouring frames get no wait between them.
    if (at - 1 > frame) script << "frames " << (at - 1 - frame) << "\n";
    script << "tap " << SolverStage::kTapPoint.x << " " << SolverStage::kTapPoint.y << "\n";
    frame = at;
  }
  const int done = map.answer.clearFrame + playOffset;
  if (done > frame) script << "frames " << (done - frame) << "  # the map is stored as done\n";
}

/// A map's hint in a record: 0 none, 1 cleared, 2 cleared a changed map,
/// 3 failed, 4 failed on a changed map.
int hintCode(const std::optional<HintUse>& hint) {
  if (!hint) return 0;
  // The odd codes stand for an unchanged map and the even ones for a changed map; fromRecord
  // relies on this.
  return (hint->cleared ? 1 : 3) + (hint->mapChanged ? 1 : 0);
}

/// What the text line says of a hint that did not simply clear the same map.
std::string hintClause(const std::optional<HintUse>& hint) {
  if (!hint || (hint->cleared && !hint->mapChanged)) return {};
  if (hint->cleared) return "; hint: the map changed, its plan still clears it";
  return hint->mapChanged ? "; hint failed: the map changed, searched anew"
                          : "; hint failed on the same map, searched anew";
}

}  // namespace

std::string toRecord(const SolvedMap& map) {
  std::ostringstream line;
  const MapAnswer& answer = map.answer;
  // The length before the name lets a name with blanks or digits be read back whole: "Big One" is
  // written as 7 Big One. The verdict has three states: 1 clearable, 0 not clearable, -1
  // undecided.
  line << "map " << map.name.size() << " " << map.name << " " << map.category << " " << map.position << " "
       << (answer.clearable ? (*answer.clearable ? 1 : 0) : -1) << " " << answer.unlockFrame << " "
       << answer.clearFrame << " " << answer.taps.size();
  for (const int tap : answer.taps) line << " " << tap;
  // A map without figures still writes default ones after a 0 flag, so the fields behind them keep
  // their places.
  const Difficulty figures = answer.difficulty.value_or(Difficulty{});
  // Six decimals keep more than either report prints. The window in milliseconds is left out
  // because the reader can derive it. The note goes last since it is free text running to the end
  // of the line.
  line << " " << (answer.difficulty ? 1 : 0) << " " << figures.shots << " " << figures.narrowestWindowFrames
       << " " << fixed(figures.precisionBits, 6) << " " << fixed(figures.lowestSafeShare, 6) << " "
       << fixed(figures.blindClearShare, 6) << " " << hintCode(map.hint) << " " << answer.note;
  return line.str();
}

// Any line that does not start with the word map gives nullopt, so a caller can pass in all lines
// of a child's output and keep those that parse.
std::optional<SolvedMap> fromRecord(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  std::size_t nameLength = 0;
  // The name cannot be longer than the line that holds it. Checking this before the resize keeps a
  // damaged length from asking for a huge string.
  if (!(in >> word) || word != "map" || !(in >> nameLength) || nameLength > line.size()) return std::nullopt;
  in.get();  // the blank before the name
  SolvedMap map;
  map.name.resize(nameLength);
  if (!in.read(map.name.data(), static_cast<std::streamsize>(nameLength))) return std::nullopt;
  int clearable = 0;
  std::size_t tapCount = 0;
  MapAnswer& answer = map.answer;
  // The tap count is bounded for the same reason: each tap takes at least one character of the
  // line.
  if (!(in >> map.category >> map.position >> clearable >> answer.unlockFrame >> answer.clearFrame >>
        tapCount) ||
      tapCount > line.size()) {
    return std::nullopt;
  }
  // A -1 leaves the verdict unset, which is how an undecided map is told from one that cannot be
  // cleared.
  if (clearable >= 0) answer.clearable = clearable == 1;
  answer.taps.resize(tapCount);
  for (int& tap : answer.taps) {
    if (!(in >> tap)) return std::nullopt;
  }
  int hasFigures = 0;
  Difficulty figures;
  if (!(in >> hasFigures >> figures.shots >> figures.narrowestWindowFrames >> figures.precisionBits >>
        figures.lowestSafeShare >> figures.blindClearShare)) {
    return std::nullopt;
  }
  // Multiplying by 1000.0 first keeps the division in floating point. At 60 frames a second, 3
  // frames give 50 ms.
  figures.narrowestWindowMs = figures.narrowestWindowFrames * 1000.0 / SolverStage::kFramesPerSecond;
  // The figures are read even when the flag is 0, to move past them, and are kept only when it is
  // 1.
  if (hasFigures == 1) answer.difficulty = figures;
  int hint = 0;
  if (!(in >> hint) || hint < 0 || hint > 4) return std::nullopt;
  // Reverses hintCode: 2 gives cleared on a changed map, 3 gives failed on the same map.
  if (hint != 0) map.hint = HintUse{hint <= 2, hint % 2 == 0};
  // Drops the single blank before the note. The getline result is not checked, because an empty
  // note is valid.
  in.get();
  std::getline(in, answer.note);
  return map;
}

std::string textLine(const SolvedMap& map) {
  std::string line =
      map.name + " (" + categoryName(map.category) + " " + std::to_string(map.position + 1) + "): ";
  const MapAnswer& answer = map.answer;
  // The note carries the reason for whichever outcome applies: undecided, not clearable, or
  // cleared but without a proof.
  if (!answer.clearable) return line + "undecided (" + answer.note + ")" + hintClause(map.hint);
  if (!*answer.clearable) return line + "not clearable (" + answer.note + ")" + hintClause(map.hint);
  line +=
      "clearable in " + std::to_string(answer.taps.size()) + (answer.taps.size() == 1 ? " shot" : " shots");
  if (const std::optional<Difficulty>& figures = answer.difficulty) {
    line += ", narrowest window " + std::to_string(figures->narrowestWindowFrames) + " frames (" +
            fixed(figures->narrowestWindowMs, 0) + " ms), " + fixed(figures->precisionBits, 2) +
            " bits, safe share " + fixed(figures->lowestSafeShare, 2) + ", blind clears " +
            fixed(figures->blindClearShare, 2);
  }
  line += hintClause(map.hint);
  if (!map.script) line += "; no proof (" + answer.note + ")";
  return line;
}

std::string jsonDocument(const std::string& file, const std::vector<SolvedMap>& maps) {
  JsonWriter json;
  json.beginObject();
  json.field("file", file);
  json.key("maps").beginArray();
  for (const SolvedMap& map : maps) {
    const MapAnswer& answer = map.answer;
    json.beginObject();
    json.field("name", map.name);
    json.field("mode", std::string(categoryName(map.category)));
    json.field("position", map.position);
    json.key("clearable");
    // Undecided is written as null, apart from false. A later run takes a hint only from true.
    if (answer.clearable) {
      json.value(*answer.clearable);
    } else {
      json.null();
    }
    json.field("shots", static_cast<int>(answer.taps.size()));
    // An entry without taps still gets an empty list, so the key is present for every map.
    json.key("frames").beginArray();
    for (const int frame : playFrames(answer)) json.value(frame);
    json.endArray();
    json.key("script");
    if (map.script) {
      json.value(*map.script);
    } else {
      json.null();
    }
    json.key("difficulty");
    if (const std::optional<Difficulty>& figures = answer.difficulty) {
      json.beginObject();
      json.field("shots", figures->shots);
      json.field("narrowestWindowFrames", figures->narrowestWindowFrames);
      json.field("narrowestWindowMs", rounded(figures->narrowestWindowMs, 1));
      json.field("precisionBits", rounded(figures->precisionBits, 3));
      json.field("lowestSafeShare", rounded(figures->lowestSafeShare, 3));
      json.field("blindClearShare", rounded(figures->blindClearShare, 3));
      json.endObject();
    } else {
      json.null();
    }
    json.field("note", answer.note);
    // Stored so that a run using this document as hints can tell whether the map has changed
    // since.
    json.field("digest", map.digest);
    json.key("hint");
    if (map.hint) {
      json.beginObject();
      json.field("cleared", map.hint->cleared);
      json.field("mapChanged", map.hint->mapChanged);
      json.endObject();
    } else {
      json.null();
    }
    json.endObject();
  }
  json.endArray();
  json.endObject();
  return json.str() + "\n";
}

std::string proofScript(const std::string& file, const std::vector<ProofStep>& before,
                        const SolvedMap& target, int playOffset) {
  std::ostringstream script;
  script
      << "# Proof that map " << target.name << " (" << categoryName(target.category) << " "
      << target.position + 1 << ") of " << file << " can be cleared.\n"
      << "# Run: yulox --headless --script THIS --data NEW_FOLDER with that file as the assets' maps.xml;\n"
      << "# afterwards the store holds the map as done. Made by yulox --solve.\n"
      << "host missing getBannerRatio  # the desktop's answer: no banner\n"
      << "wait 2  # the boot scene hands over to the title\n";
  // The steps run in the order given, since clearing one map may be what opens the next. Each one
  // only points at its solved map, which must stay alive during this call.
  for (const ProofStep& step : before) {
    script << "# first " << step.map->name << ", to open the slot\n";
    writePlay(script, *step.map, playOffset);
    // After a clear the game either returns to the title by itself or goes on to the next map. In
    // the second case the script has to go back, because the following play starts from the title.
    if (!step.toTitle) script << "key back\n";
    script << "wait 1  # back on the title\n";
  }
  // The target comes last and needs no way back: the script ends once its clear is stored.
  writePlay(script, target, playOffset);
  return script.str();
}

}  // namespace app
