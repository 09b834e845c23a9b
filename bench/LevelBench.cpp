// Reading a level file of 2,000 maps through MapReader::create, beside a bare
// expat parse of the same file (read from disk, no-op handlers) in the same run.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchReport.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "level/MapReader.h"

namespace {

namespace fs = std::filesystem;

// Has to stay a multiple of 40: the generator writes kMaps / 40 maps for each world and mode, and
// readThroughMapReader compares the size of the model with this number. 2,000 gives 50 maps a
// mode, while 2,010 would still write only 2,000 and fail that comparison.
constexpr int kMaps = 2000;

/// A level file like the shipped one, scaled up: globals, five worlds with
/// every mode, separators, plain, line and colour maps.
std::string generatedLevelFile() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<levels>\n";
  xml +=
      "  <global-shell speed=\"0.25\" width=\"28\" startradius=\"420\" shelldist=\"60\" "
      "centerradius=\"90\"/>\n";
  xml += "  <global-ball speed=\"1.2\" radius=\"14\" radialspeed=\"1.5\"/>\n";
  // Red climbs from 0 to 210 and blue falls from 255 to 45, so eight steps of 30 stay inside 0 to
  // 255; a tenth colour would take blue below zero.
  for (int c = 0; c < 8; ++c) {
    xml += "  <global-color red=\"" + std::to_string(30 * c) + "\" green=\"120\" blue=\"" +
           std::to_string(255 - 30 * c) + "\"/>\n";
  }
  const char* modes[] = {"classic",       "termination",       "expansion",       "goRound",
                         "classicExpert", "terminationExpert", "expansionExpert", "goRoundExpert"};
  // Only the first letter decides which elements follow the map: "c" writes colour rings and
  // balls, the other seven entries, the empty one included, write plain shells.
  const char* flags[] = {"", "t", "e", "a", "r", "tr", "c", "ae"};
  int map = 0;
  for (int world = 0; world < 5; ++world) {
    xml += "  <world/>\n";
    for (int mode = 0; mode < 8; ++mode) {
      xml += std::string("  <") + modes[mode] + "/>\n  <normal/>\n";
      const int count = kMaps / 40;  // five worlds of eight modes
      for (int i = 0; i < count; ++i, ++map) {
        // Only the first four modes get separators, at i = 0, 20 and 40 of their 50 maps. The one
        // at 40 reads Section 2, value 40, need 20, theme 2.
        if (mode < 4 && i % 20 == 0) {
          xml += "  <seperator name=\"Section " + std::to_string(i / 20) + "\" value=\"" + std::to_string(i) +
                 "\" need=\"" + std::to_string(i / 2) + "\" theme=\"" + std::to_string((i / 20) % 16) +
                 "\"/>\n";
        }
        // map runs on across modes and worlds while i starts again, so a mode does not always
        // begin with the same flag: the second mode of the first world starts at (50 + 1) % 8 = 3,
        // which is "a".
        const char* flag = flags[(map + mode) % 8];
        xml += "  <map name=\"map-" + std::to_string(map) + "\" flags=\"" + flag + "\"/>\n";
        xml += "  <rotate speed=\"" + std::to_string(0.5 + (i % 5) * 0.25) + "\"/>\n";
        // An empty flag is still a string with its terminator, so reading its first character is
        // valid and leads to the plain branch.
        if (flag[0] == 'c') {
          xml += "  <background color=\"1\" center=\"2\"/>\n";
          for (int ring = 0; ring < 3; ++ring) {
            xml += "  <cshell speed=\"0.125\">\n";
            // Each ring holds segments of sizes 1, 2, 3 and 4 in colours 0, 1, 2 and 0, and the
            // six balls below use the same three colours twice over.
            for (int s = 0; s < 4; ++s) {
              xml += "    <segment size=\"" + std::to_string(1 + s) + "\" color=\"" + std::to_string(s % 3) +
                     "\"/>\n";
            }
            xml += "  </cshell>\n";
          }
          for (int ball = 0; ball < 6; ++ball)
            xml += "  <cball color=\"" + std::to_string(ball % 3) + "\"/>\n";
        } else {
          for (int ring = 0; ring < 4; ++ring) {
            xml += "  <shell bin=\"00101200110\" speed=\"" + std::to_string(0.1 * (ring + 1)) + "\"/>\n";
          }
          if (i % 4 == 0) xml += "  <line bin=\"1010\" speed=\"2.5\" pos=\"0.3\"/>\n";
        }
      }
    }
  }
  xml += "</levels>\n";
  return xml;
}

/// The generated file in a fresh folder that is the only file search path.
class LevelFile {
public:
  LevelFile() {
    // mkdtemp writes the folder's final name over the six X characters, so the pattern has to be a
    // writable string of its own.
    std::string pattern = (fs::temp_directory_path() / "yulox-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // whole file is on disk before a benchmark opens it.
    std::ofstream(folder / "maps.xml", std::ios::binary) << generatedLevelFile();
    engine::FileUtils::instance().setSearchPaths({folder.string()});
  }
  ~LevelFile() {
    // The overload with an error code reports a failed removal there instead of throwing a
    // filesystem error, which would end the program if it left a destructor.
    std::error_code error;
    fs::remove_all(folder, error);
  }
  // A copy would name the same folder, and whichever object died first would delete it under the
  // other.
  LevelFile(const LevelFile&) = delete;
  LevelFile& operator=(const LevelFile&) = delete;

  [[nodiscard]] std::string path() const { return (folder / "maps.xml").string(); }

private:
  fs::path folder;
};

// Writes the file on the first call and returns the same object afterwards. The benchmarks call it
// before their loops, so generating the file is never timed, and the folder is removed when
// statics are destroyed at exit.
const LevelFile& levelFile() {
  static const LevelFile file;
  return file;
}

void readThroughMapReader(benchmark::State& state) {
  // Called for its effect: it creates the file and sets the search path through which the bare
  // name "maps.xml" below is found.
  const LevelFile& file = levelFile();
  (void)file;
  for (auto _ : state) {
    MapReader* reader = MapReader::create("maps.xml");
    // A count other than kMaps stops the benchmark, so a reading that dropped maps cannot pass as
    // a fast one.
    if (reader == nullptr || reader->maps.size() != kMaps) {
      state.SkipWithError("the generated file was not read");
      return;
    }
    benchmark::DoNotOptimize(reader);
    state.PauseTiming();  // destroying the model is not reading it
    engine::AutoreleasePool::instance().drain();
    state.ResumeTiming();
  }
}

// userData is the address of the long that parseWithBareExpat registers; the cast here and the
// type of that counter must change together.
void onStart(void* userData, const XML_Char*, const XML_Char**) {
  ++*static_cast<long*>(userData);
}
void onEnd(void*, const XML_Char*) {}
void onText(void*, const XML_Char*, int) {}

/// Reads the file and parses it with no-op handlers; the number of elements,
/// or -1 when expat refuses it.
long parseWithBareExpat(const std::string& path) {
  const auto text = engine::FileUtils::readFileQuietly(path);
  long elements = 0;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &elements);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onText);
  // A file that could not be read skips the parse and ends as -1, like a refused one. XML_TRUE
  // marks the buffer as the last, so expat also reports a document that ends too early. The size
  // has to fit an int.
  const bool parsed = text && XML_Parse(parser, text->data(), static_cast<int>(text->size()), XML_TRUE) != 0;
  XML_ParserFree(parser);
  return parsed ? elements : -1;
}

void bareExpatParse(benchmark::State& state) {
  const std::string path = levelFile().path();
  for (auto _ : state) {
    const long elements = parseWithBareExpat(path);
    if (elements < 0) {
      state.SkipWithError("expat refused the generated file");
      return;
    }
    benchmark::DoNotOptimize(elements);
  }
}

/// Both reads in turn in every iteration, each timed, so that a change of the
/// machine's load meets both alike; the counter "ratio" is reader / baseline.
void interleaved(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string path = levelFile().path();
  Clock::duration readerTime{};
  Clock::duration baselineTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(parseWithBareExpat(path));
    const Clock::time_point between = Clock::now();
    MapReader* reader = MapReader::create("maps.xml");
    benchmark::DoNotOptimize(reader);
    // Taken before the pool is drained, so destroying the model counts for neither side. The
    // baseline's own clean-up, freeing its parser and text, happens inside its timed call.
    const Clock::time_point end = Clock::now();
    engine::AutoreleasePool::instance().drain();
    baselineTime += between - start;
    readerTime += end - between;
  }
  // Divides the summed times rather than averaging a ratio per iteration, so 30 ms against 20 ms
  // in total gives 1.5 however the single iterations varied.
  state.counters["ratio"] =
      std::chrono::duration<double>(readerTime).count() / std::chrono::duration<double>(baselineTime).count();
}

BENCHMARK(readThroughMapReader)
    ->Name("levels/map_reader_create")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(bareExpatParse)->Name("levels/bare_expat_baseline")->Unit(benchmark::kMillisecond)->UseRealTime();
// The name given here is the key main uses to look up the counter, so the two strings must stay
// equal. The minimum time of two seconds spreads the sums over more iterations.
BENCHMARK(interleaved)
    ->Name("levels/interleaved")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the benchmarks run, as SDL reads the variable when it opens audio. The last
  // argument 0 keeps a driver already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // MapReader preloads its sounds
  const bench::BenchResults results = bench::runAndReport(argc, argv);
  const double reader = results.time("levels/map_reader_create");       // ms per MapReader::create
  const double baseline = results.time("levels/bare_expat_baseline");   // ms per bare parse
  const double ratio = results.counter("levels/interleaved", "ratio");  // interleaved reader / baseline
  if (ratio > 0.0) {
    std::printf(
        "MapReader::create of %d maps: %.2f ms, bare expat parse: %.2f ms; interleaved ratio %.2f "
        "(goal: at most 1.5)\n",
        kMaps, reader, baseline, ratio);
  }
  return 0;
}
