// Lookup by name with the two-frame animation against the frame tick, and the release
// of the pictures when the player quits.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "registry_fixture.h"

namespace tromml::resources::testing {
namespace {

constexpr std::int32_t kFirst = 11;  // stand-in handles: lookups never look behind them
constexpr std::int32_t kSecond = 21;

// What a lookup works on: the registry and the frame's clock.
struct Lookups {
  Registry registry;
  FrameClock clock;
};

ResourceEntry& append(Lookups& state, const std::string& name, std::int32_t handle, std::int32_t secondFrame = 0,
                      std::int32_t switchInterval = 0, std::int32_t kind = kBmpPicture) {
  state.registry.resources.reset();
  while (state.registry.resources.next() != nullptr) {
  }
  ResourceEntry& entry = state.registry.resources.add();
  entry.name = name;
  if (kind == kWavSound || kind == kMp3Sound) {
    entry.sound = platform::SoundHandle{handle};
  } else {
    entry.sprite = platform::SpriteHandle{handle};
  }
  entry.secondFrame = platform::SpriteHandle{secondFrame};
  entry.switchInterval = switchInterval;
  entry.kind = kind;
  return entry;
}

// What a name gives, looked up as the kind it is bound to: its picture, or else its sound.
std::int32_t lookupResource(Registry& registry, FrameClock& clock, const std::string& name) {
  const platform::SpriteHandle sprite = lookupSprite(registry, clock, name);
  return sprite.none() ? lookupSound(registry, name).value() : sprite.value();
}

// One lookup at each (frame tick, expected handle) step, in order.
struct Step {
  std::int32_t frameTick;
  std::int32_t shows;
};

void expectSteps(Lookups& state, const std::string& name, const std::vector<Step>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    state.clock.frameTick = steps[i].frameTick;
    EXPECT_EQ(lookupResource(state.registry, state.clock, name), steps[i].shows)
        << "step " << i << " at tick " << steps[i].frameTick;
  }
}

TEST(LookupTest, NamesMatchExactly) {
  Lookups state;
  append(state, "coin", 5);
  append(state, "boden1", 6);
  append(state, "", 7);  // a line without a name
  append(state, "eat", 8, 0, 0, kWavSound);
  append(state, "theme", 0, 0, 0, kMp3Sound);
  const std::vector<std::pair<std::string, std::int32_t>> asked = {
      {"coin", 5},  {"boden1", 6},     {"eat", 8},
      {"theme", 0}, {"Coin", 0},       {"COIN", 0},
      {"coin ", 0}, {" coin", 0},      {std::string("coin\0", 5), 0},
      {"boden", 0}, {"mainscreen", 0},
  };
  for (const auto& [name, handle] : asked) {
    EXPECT_EQ(lookupResource(state.registry, state.clock, name), handle) << "\"" << name << "\"";
  }
}

// A still lookup (the editor's) shows an animation's first frame at any tick, switches
// nothing for the game's own lookups, and asks no frame to come back for it.
TEST(LookupTest, AStillLookupShowsTheFirstFrameAndSchedulesNothing) {
  Lookups state;
  append(state, "coin", kFirst, kSecond, 100);
  append(state, "eat", 8, 0, 0, kWavSound);
  expectSteps(state, "coin", {{1000, kFirst}, {1100, kSecond}});
  state.clock.nextDue.reset();
  for (const std::int32_t tick : {1100, 1200, 1250, 99999}) {
    state.clock.frameTick = tick;
    EXPECT_EQ(lookupStillSprite(state.registry, "coin").value(), kFirst) << "at tick " << tick;
  }
  EXPECT_FALSE(state.clock.nextDue.has_value());
  // The game's animation goes on from where it was.
  expectSteps(state, "coin", {{1150, kSecond}, {1200, kFirst}});
  EXPECT_TRUE(lookupStillSprite(state.registry, "eat").none());
  EXPECT_TRUE(lookupStillSprite(state.registry, "missing").none());
}

TEST(LookupTest, TheFirstOfTwoEntriesWithOneNameIsTheOnlyOneFoundAndAnimated) {
  Lookups state;
  append(state, "coin", kFirst, kSecond, 100);
  append(state, "eat", 3, 0, 0, kWavSound);
  const ResourceEntry& later = append(state, "coin", 31, 41, 100);
  expectSteps(state, "coin", {{1000, kFirst}, {1100, kSecond}, {1200, kFirst}, {1250, kFirst}});
  EXPECT_EQ(later.frameIndex, 0);
  EXPECT_EQ(later.lastSwitchTick, 0);
}

TEST(LookupTest, FramesAlternateAfterEachInterval) {
  Lookups state;
  append(state, "coin", kFirst, kSecond, 250);
  // A fresh entry switches at its first lookup, so the first frame shows at once.
  expectSteps(state, "coin",
              {{1000, kFirst},
               {1000, kFirst},
               {1249, kFirst},
               {1250, kSecond},
               {1250, kSecond},
               {1499, kSecond},
               {1500, kFirst},
               {1800, kSecond},  // late frames restart the interval from the switch
               {2049, kSecond},
               {2050, kFirst}});
}

TEST(LookupTest, NobodyAskingMeansNoSwitching) {
  Lookups state;
  append(state, "coin", kFirst, kSecond, 250);
  expectSteps(state, "coin", {{1000, kFirst}, {9000, kSecond}, {9000, kSecond}, {9249, kSecond}, {9250, kFirst}});
}

TEST(LookupTest, IntervalsOfZeroOrBelowSwitchAtEveryLookup) {
  for (const std::int32_t interval : {0, -1, -250, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(interval);
    Lookups state;
    append(state, "flag", kFirst, kSecond, interval);
    expectSteps(state, "flag", {{7000, kFirst}, {7000, kSecond}, {7000, kFirst}, {7000, kSecond}, {7001, kFirst}});
  }
}

TEST(LookupTest, AnAnimationWithoutItsFirstFrameBlinks) {
  Lookups state;
  append(state, "coin", 0, kSecond, 100);
  append(state, "flag", 0, kSecond, 0);
  expectSteps(state, "coin", {{1000, 0}, {1050, 0}, {1100, kSecond}, {1200, 0}});
  expectSteps(state, "flag", {{1200, 0}, {1200, kSecond}, {1200, 0}});
}

TEST(LookupTest, TheFrameTickMayWrap) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  Lookups state;
  append(state, "coin", kFirst, kSecond, 250);
  // 100 ms before the wrap the first frame shows; it lasts 250 ms across the wrap.
  expectSteps(state, "coin", {{kMax - 100, kFirst}, {kMax, kFirst}, {kMin + 148, kFirst}, {kMin + 149, kSecond}});

  // A machine up for more than 24 days starts with negative ticks: the first lookup
  // still switches at once.
  Lookups later;
  append(later, "coin", kFirst, kSecond, 250);
  expectSteps(later, "coin", {{kMin + 5, kFirst}, {kMin + 5, kFirst}, {kMin + 255, kSecond}});
}

TEST(LookupTest, StillPicturesAndSoundsAreNeverAnimated) {
  Lookups state;
  append(state, "grass", 5, 0, 250);
  append(state, "eat", 8, 0, 0, kWavSound);
  expectSteps(state, "grass", {{1000, 5}, {1300, 5}, {1300, 5}});
  expectSteps(state, "eat", {{1000, 8}, {1000, 8}});
  for (const ResourceEntry& entry : state.registry.resources) {
    EXPECT_EQ(entry.frameIndex, 0) << entry.name;
    EXPECT_EQ(entry.lastSwitchTick, 0) << entry.name;
  }
}

// The name index is kept beside the list; a list that is emptied and filled again (say,
// by a second start-up) must not be answered from the old index.
TEST(LookupTest, ALookupFollowsTheListWhenItIsRefilled) {
  Lookups state;
  append(state, "coin", 5);
  append(state, "grass", 6);
  ASSERT_EQ(lookupResource(state.registry, state.clock, "grass"), 6);
  state.registry.resources.clear();
  append(state, "grass", 7);
  append(state, "coin", 8);
  EXPECT_EQ(lookupResource(state.registry, state.clock, "grass"), 7);
  EXPECT_EQ(lookupResource(state.registry, state.clock, "coin"), 8);
  state.registry.resources.clear();
  append(state, "eat", 9);
  append(state, "finish", 10);
  EXPECT_EQ(lookupResource(state.registry, state.clock, "grass"), 0);
  EXPECT_EQ(lookupResource(state.registry, state.clock, "finish"), 10);
}

class ReleaseTest : public RegistryTest {};

TEST_F(ReleaseTest, OnlySoundEntriesRemainInTheirOrder) {
  const tools::Picture magenta = filledPicture(4, 4, kMagentaPixel);
  write("data/grass.bmp", tools::encodeBmp(magenta));
  write("data/p1.bmp", tools::encodeBmp(magenta));
  write("data/p2.bmp", tools::encodeBmp(magenta));
  write("data/eat.wav", shortWave());
  write("data/notes.txt", std::string("text"));

  Session session;
  ASSERT_EQ(load(session,
                 "sprite:grass ./data/grass.bmp\n"
                 "sound:eat ./data/eat.wav\n"
                 "transspriteanim:coin ./data/p1.bmp ./data/p2.bmp 100\n"
                 "sound:theme ./data/theme.mp3\n"
                 "other:notes ./data/notes.txt\n"
                 "sprite:missing ./data/missing.bmp\n"
                 "sound:finish ./data/eat.wav\n"
                 "sound:pic ./data/grass.bmp\n"
                 "sound:quiet ./data/missing.wav\n"),
            1);
  const std::vector<ResourceEntry> before = session.entries();
  ASSERT_EQ(before.size(), 9u);
  const ResourceEntry& grass = before[0];
  const ResourceEntry& coin = before[2];
  const ResourceEntry& pic = before[7];
  ASSERT_FALSE(grass.sprite.none());
  ASSERT_FALSE(coin.sprite.none());
  ASSERT_FALSE(coin.secondFrame.none());
  ASSERT_FALSE(pic.sprite.none());
  ASSERT_FALSE(before[1].sound.none());
  ASSERT_FALSE(before[6].sound.none());

  releaseResources(session.registry, session.pf);

  std::vector<std::string> names;
  for (const ResourceEntry& entry : session.entries()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"eat", "theme", "finish", "quiet"}));
  const std::vector<ResourceEntry> after = session.entries();
  EXPECT_EQ(after[0].sound, before[1].sound);
  EXPECT_EQ(after[2].sound, before[6].sound);

  EXPECT_FALSE(session.pf.isSprite(grass.sprite));
  EXPECT_FALSE(session.pf.isSprite(coin.sprite));
  EXPECT_FALSE(session.pf.isSprite(pic.sprite));
  EXPECT_TRUE(session.pf.isSprite(coin.secondFrame)) << "the release frees first frames only";
  EXPECT_TRUE(session.device.soundsFreed().empty());

  EXPECT_TRUE(lookupSprite(session.registry, session.clock, "grass").none());
  EXPECT_TRUE(lookupSprite(session.registry, session.clock, "coin").none());
  EXPECT_EQ(lookupSound(session.registry, "eat"), before[1].sound);
  EXPECT_EQ(lookupSound(session.registry, "finish"), before[6].sound);
}

}  // namespace
}  // namespace tromml::resources::testing
