#pragma once

// The shell type codes of segments, the one home of their values. A "bin"
// text gives codes 0 to 2 (other digits give undefined codes, drawn and hit
// like 1); a colour attribute k gives the colour code k | kColorCodeBit,
// which names entry code - kColorCodeBit of the colour list.

/// Breaks at the first hit.
inline constexpr int kBreakableCode = 0;
/// Ends the game when a ball touches it.
inline constexpr int kDeadlyCode = 1;
/// Turns into a breakable segment at the first hit.
inline constexpr int kDoubleCode = 2;
/// The bit that marks a colour code.
inline constexpr int kColorCodeBit = 0x40;

/// Whether `code` is a colour code.
inline constexpr bool isColorCode(int code) {
  return (code & kColorCodeBit) != 0;
}
