#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

/// Bounds on level values at the places where the game scene uses them, so
/// that no level file, however hostile, can make the game crash, hang or use
/// more than a few hundred MB. Every value a sane level file holds passes
/// unchanged; the level checker reports the values these bounds change.
namespace LevelLimits {

/// Level files larger than this are refused before they are read.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;
/// At most this many are built, the first ones in file order.
inline constexpr std::size_t kMaxRings = 64;         // rings of one map
inline constexpr std::size_t kMaxSegments = 128;     // segments of one ring or line
inline constexpr std::size_t kMaxLines = 32;         // lines of one map
inline constexpr std::size_t kMaxColorBalls = 256;   // waiting balls of one colour map
inline constexpr std::size_t kMaxGridSlots = 50000;  // slots of one level grid: the first maps of its list
inline constexpr int kMaxArcPieces = 1024;           // drawn pieces of one ring segment
/// Radii, ring distances and widths lie within about four screen widths (design points).
inline constexpr int kMaxDistance = 4000;
/// A line rests at most this many times 0.6 x the visible height from the bottom.
inline constexpr float kMaxLinePosition = 4.0f;
/// The shortest period (seconds) of a ring's or the launcher's turn, a line's
/// loop and a ball's flight to the centre: nothing turns or loops faster than 20 times a second.
inline constexpr float kMinSeconds = 0.05f;
/// The longest period of one step of a ring's turn (seconds): a day.
inline constexpr float kMaxTurnSeconds = 86400.0f;
/// The longest flight of a ball to the centre (seconds).
inline constexpr float kMaxFlightSeconds = 600.0f;

/// How a ring turns: by `degrees` every `seconds`.
struct Turn {
  float seconds;
  float degrees;
};

/// A ring turning `turns` (its speed) every `seconds` (shellSpeed): nullopt,
/// the ring stands still, when either is not a number or infinite, or the
/// period is not above 0. The period lies within kMinSeconds and
/// kMaxTurnSeconds (a longer one keeps its rate of turning), and more than
/// one turn per kMinSeconds is cut to that: the degrees stay finite.
std::optional<Turn> ringTurn(float turns, float seconds);
/// The signed period of one turn (the launcher's, or a line's loop): nullopt,
/// it stands still, when it is 0, not a number or infinite; otherwise at least
/// kMinSeconds in size, with its sign kept.
std::optional<float> period(float seconds);
/// A ball's flight time to the centre (ballSpeed): within kMinSeconds and
/// kMaxFlightSeconds; kMinSeconds when it is not a positive number.
float flightSeconds(float seconds);
/// A distance (radius, ring distance, width) within +-kMaxDistance; computed
/// sums come in as double so that they cannot overflow.
float distance(double points);
/// A line's `position` within +-kMaxLinePosition; 0 when it is not a number.
float linePosition(float position);
/// `count` cut to `limit`.
std::size_t capped(std::size_t count, std::size_t limit);

}  // namespace LevelLimits
