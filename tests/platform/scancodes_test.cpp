// The keyboard table: USB usage codes in, PC scan codes out.
#include "platform/device/scancodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>

namespace tromml::platform {
namespace {

// Checks pcScanCodeFromUsage from four sides: a table of single keys, the letters as one range,
// the sharing of codes over usages 0 to 255, and the zero given for a usage without a key. KeyCase
// rows supply the first test, and their name field only labels a failure. The tests share no state
// and need no device.
struct KeyCase {
  const char* key;
  int usage;
  int pcCode;
};

// Usage codes from the USB keyboard usage table; scan codes as a PC keyboard sends them.
// clang-format off
constexpr KeyCase kKeys[] = {
    {"Escape", 41, 1},      {"1", 30, 2},          {"0", 39, 11},        {"-", 45, 12},
    {"=", 46, 13},          {"Backspace", 42, 14}, {"Tab", 43, 15},      {"Q", 20, 16},
    {"W", 26, 17},          {"P", 19, 25},         {"[", 47, 26},        {"]", 48, 27},
    {"Enter", 40, 28},      {"LCtrl", 224, 29},    {"A", 4, 30},         {"S", 22, 31},
    {"D", 7, 32},           {"L", 15, 38},         {";", 51, 39},        {"'", 52, 40},
    {"`", 53, 41},          {"LShift", 225, 42},   {"\\", 49, 43},       {"Z", 29, 44},
    {"M", 16, 50},          {",", 54, 51},         {".", 55, 52},        {"/", 56, 53},
    {"RShift", 229, 54},    {"KP*", 85, 55},       {"LAlt", 226, 56},    {"Space", 44, 57},
    {"CapsLock", 57, 58},   {"F1", 58, 59},        {"F10", 67, 68},      {"NumLock", 83, 69},
    {"ScrollLock", 71, 70}, {"KP7", 95, 71},       {"KP-", 86, 74},      {"KP5", 93, 76},
    {"KP+", 87, 78},        {"KP1", 89, 79},       {"KP0", 98, 82},      {"KP.", 99, 83},
    {"F11", 68, 87},        {"F12", 69, 88},       {"KPEnter", 88, 156}, {"RCtrl", 228, 157},
    {"KP/", 84, 181},       {"RAlt", 230, 184},    {"Home", 74, 199},    {"Up", 82, 200},
    {"PgUp", 75, 201},      {"Left", 80, 203},     {"Right", 79, 205},   {"End", 77, 207},
    {"Down", 81, 208},      {"PgDn", 78, 209},     {"Insert", 73, 210},  {"Delete", 76, 211},
};
// clang-format on

TEST(ScanCodes, KeysMapToTheirPcScanCodes) {
  for (const KeyCase& key : kKeys) {
    EXPECT_EQ(pcScanCodeFromUsage(key.usage), key.pcCode) << key.key;
  }
}

TEST(ScanCodes, EveryLetterHasItsOwnCodeInTheLetterRows) {
  // The set drops repeated codes, so 26 entries after 26 letters prove that no two letters share
  // one. The limits 16 and 50 are the codes of Q and M in the table above.
  std::set<int> codes;
  for (int usage = 4; usage <= 29; ++usage) {  // A..Z
    const int code = pcScanCodeFromUsage(usage);
    EXPECT_GE(code, 16) << usage;
    EXPECT_LE(code, 50) << usage;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 26u);
}

TEST(ScanCodes, NoTwoKeysShareACodeExceptBackslashAndTheIsoHashKey) {
  // Maps each scan code to the first usage that gave it. The range checks come first, since
  // callers use the codes as places in a snapshot of 256 keys.
  std::map<int, int> usageOfCode;
  for (int usage = 0; usage < 256; ++usage) {
    const int code = pcScanCodeFromUsage(usage);
    ASSERT_GE(code, 0);
    ASSERT_LE(code, 255);
    // Zero means no key, and many usages share it, so it must not count as a clash.
    if (code == 0) {
      continue;
    }
    // emplace leaves an existing entry alone and returns its place, so on a clash "place" still
    // names the earlier usage for the message. The one code that may repeat is 43, the backslash
    // key.
    const auto [place, fresh] = usageOfCode.emplace(code, usage);
    if (!fresh) {
      EXPECT_EQ(code, 43) << "usages " << place->second << " and " << usage;
    }
  }
}

TEST(ScanCodes, UnknownAndOutOfRangeUsagesGiveZero) {
  // The values sit at edges: 3 is just below A at 4, 223 just below the left Ctrl key at 224, and
  // 255 and 256 lie on both sides of the one-byte limit. Negative and extreme numbers must give
  // zero as well.
  for (const int usage : {INT_MIN, -1, 0, 1, 3, 102, 223, 232, 255, 256, 511, 512, INT_MAX}) {
    EXPECT_EQ(pcScanCodeFromUsage(usage), 0) << usage;
  }
}

}  // namespace
}  // namespace tromml::platform
