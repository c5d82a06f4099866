// The keyboard table: USB HID usage codes to PC scan codes.
#include "platform/device/scancodes.h"

#include <array>
#include <cstdint>

namespace tromml::platform {
namespace {

struct KeyPair {
  int usage;
  int pcCode;
};

// Usage codes of the letters run A = 4 .. Z = 29; the PC codes follow the keyboard rows.
constexpr int letterUsage(char letter) { return 4 + (letter - 'A'); }

// clang-format off
constexpr KeyPair kKeys[] = {
    // Letters, row by row.
    {letterUsage('Q'), 16}, {letterUsage('W'), 17}, {letterUsage('E'), 18}, {letterUsage('R'), 19},
    {letterUsage('T'), 20}, {letterUsage('Y'), 21}, {letterUsage('U'), 22}, {letterUsage('I'), 23},
    {letterUsage('O'), 24}, {letterUsage('P'), 25},
    {letterUsage('A'), 30}, {letterUsage('S'), 31}, {letterUsage('D'), 32}, {letterUsage('F'), 33},
    {letterUsage('G'), 34}, {letterUsage('H'), 35}, {letterUsage('J'), 36}, {letterUsage('K'), 37},
    {letterUsage('L'), 38},
    {letterUsage('Z'), 44}, {letterUsage('X'), 45}, {letterUsage('C'), 46}, {letterUsage('V'), 47},
    {letterUsage('B'), 48}, {letterUsage('N'), 49}, {letterUsage('M'), 50},
    // Digits 1..9 are usages 30..38 and 0 is 39; their scan codes are 2..11.
    {30, 2}, {31, 3}, {32, 4}, {33, 5}, {34, 6}, {35, 7}, {36, 8}, {37, 9}, {38, 10}, {39, 11},
    {40, 28},   // Enter
    {41, 1},    // Escape
    {42, 14},   // Backspace
    {43, 15},   // Tab
    {44, 57},   // Space
    {45, 12},   // -
    {46, 13},   // =
    {47, 26},   // [
    {48, 27},   // ]
    {49, 43},   // backslash
    {50, 43},   // the '#' key of ISO keyboards sits where backslash is
    {51, 39},   // ;
    {52, 40},   // '
    {53, 41},   // `
    {54, 51},   // ,
    {55, 52},   // .
    {56, 53},   // /
    {57, 58},   // Caps Lock
    // F1..F10 are usages 58..67, scan codes 59..68; F11 and F12 stand apart.
    {58, 59}, {59, 60}, {60, 61}, {61, 62}, {62, 63}, {63, 64}, {64, 65}, {65, 66}, {66, 67}, {67, 68},
    {68, 87},   // F11
    {69, 88},   // F12
    {70, 183},  // Print Screen
    {71, 70},   // Scroll Lock
    {72, 197},  // Pause
    {73, 210},  // Insert
    {74, 199},  // Home
    {75, 201},  // Page Up
    {76, 211},  // Delete
    {77, 207},  // End
    {78, 209},  // Page Down
    {79, 205},  // Right
    {80, 203},  // Left
    {81, 208},  // Down
    {82, 200},  // Up
    {83, 69},   // Num Lock
    {84, 181},  // keypad /
    {85, 55},   // keypad *
    {86, 74},   // keypad -
    {87, 78},   // keypad +
    {88, 156},  // keypad Enter
    {89, 79}, {90, 80}, {91, 81},  // keypad 1 2 3
    {92, 75}, {93, 76}, {94, 77},  // keypad 4 5 6
    {95, 71}, {96, 72}, {97, 73},  // keypad 7 8 9
    {98, 82},   // keypad 0
    {99, 83},   // keypad .
    {100, 86},  // the extra key left of Z on ISO keyboards
    {101, 221}, // Menu
    {224, 29},  // left Ctrl
    {225, 42},  // left Shift
    {226, 56},  // left Alt
    {227, 219}, // left Windows key
    {228, 157}, // right Ctrl
    {229, 54},  // right Shift
    {230, 184}, // right Alt
    {231, 220}, // right Windows key
};
// clang-format on

constexpr int kUsageCount = 256;

constexpr std::array<std::uint8_t, kUsageCount> makeTable() {
  std::array<std::uint8_t, kUsageCount> table{};
  for (const KeyPair& key : kKeys) {
    table[static_cast<std::size_t>(key.usage)] = static_cast<std::uint8_t>(key.pcCode);
  }
  return table;
}

constexpr std::array<std::uint8_t, kUsageCount> kTable = makeTable();

}  // namespace

int pcScanCodeFromUsage(int usage) {
  if (usage < 0 || usage >= kUsageCount) {
    return 0;
  }
  return kTable[static_cast<std::size_t>(usage)];
}

}  // namespace tromml::platform
