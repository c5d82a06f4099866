// The resource list loader: every line shape, list files that are missing or broken,
// pictures that cannot be loaded, and the message boxes the player sees about them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "hostile_pictures.h"
#include "registry_fixture.h"
#include "support/act_as_nobody.h"

namespace tromml::resources::testing {
namespace {

using platform::MessageIcon;

// Writes resource lists and the files they name into a test directory, loads them, and checks the
// entries, handles and message boxes that come out. A test usually calls writeGameFiles, hands the
// list's text to load with a new Session, then reads session.entries(), which keeps the order of
// the lines, and session.boxes(). Entries, boxes and registered decoders gather within a Session,
// so table tests make a new one for each case. The tests for an unusable list file call
// loadResourceList directly.
constexpr const char* kSummaryTitle = "Internal error : ressource_handling";
// Title of the box for a list file that could not be had at all. The title above belongs to a list
// that was read but had pictures that failed.
constexpr const char* kListTitle = "INTERNAL ERROR: ressource_handling";

// Adds the shared game files to the registry fixture. Call writeGameFiles before load, because
// pictures are decoded during the load and a file written later would count as missing.
class LoaderTest : public RegistryTest {
 protected:
  // The pictures and sounds the line table names. Pictures that carry a colour key in the
  // game are all magenta here, so a test can tell a magenta key from a black one.
  void writeGameFiles() {
    const tools::Picture magenta = filledPicture(4, 4, kMagentaPixel);
    write("data/grass.bmp", tools::encodeBmp(magenta));
    // BMP bytes under an ending that merely finishes in "bmp"; the line naming it must load like
    // any other BMP.
    write("data/grass.xbmp", tools::encodeBmp(magenta));
    write("data/coin.bmp", tools::encodeBmp(magenta));
    write("data/coin.png", tools::encodePng(magenta));
    write("data/p1.bmp", tools::encodeBmp(magenta));
    write("data/p2.bmp", tools::encodeBmp(magenta));
    // The loader lowercases the path of the first frame but takes the second as written. So this
    // file is found as a second frame, while as a first frame it is looked for as flag2.bmp and
    // counted as missing.
    write("data/Flag2.bmp", tools::encodeBmp(magenta));  // only under this spelling
    write("data/second.png", tools::encodePng(magenta));
    write("data/second.jpg", tools::encodeJpeg(filledPicture(8, 8, kWhitePixel)));
    write("data/second.tiff", tools::encodeTiff(magenta));
    // The same TIFF bytes go under both endings: .tiff loads as kind 4084, while .tif is not
    // recognised and gives kind 0 without a picture.
    write("data/pic.tiff", tools::encodeTiff(magenta));
    write("data/pic.tif", tools::encodeTiff(magenta));
    write("data/pic.jpeg", tools::encodeJpeg(filledPicture(8, 8, kWhitePixel)));
    write("data/flag1.jpg", tools::encodeJpeg(filledPicture(8, 8, kWhitePixel)));
    write("data/flag2.jpg", tools::encodeJpeg(filledPicture(8, 8, kWhitePixel)));
    write("data/eat.wav", shortWave());
    // An .mp3 path gives an entry of kind 4086 with no sound handle, whether the file exists, as
    // here, or not, as with eat.mp3 in the table.
    write("data/theme.mp3", std::string("ID3\x03") + std::string(6, '\0') + " not a wave");
    write("data/notes.txt", std::string("notes about the level\n"));
  }
};

// What the test can tell about a first frame's transparent colour. Magenta means the magenta
// pixels are keyed; Black is checked only as their not being keyed. Unchecked serves JPEG pictures
// and lines that load no picture.
enum class Key { Unchecked, Black, Magenta };

// One list line and the state expected after loading it alone. Where makesEntry is false, the
// fields describing the entry are not compared, but counted still is.
struct LineCase {
  std::string line;
  bool makesEntry;
  std::string name;
  // Expected in lower case whatever the line says: ./data/Coin.PNG becomes ./data/coin.png.
  std::string path;
  // Follows the path's ending, not the kind word: 4081 for bmp, 4082 for jpg and jpeg, 4083 for
  // png, 4084 for tiff, 4085 for wav, 4086 for mp3, and 0 for the rest.
  std::int32_t kind;
  // 4087 for kind words that begin with transsprite, otherwise 0. It is set even when the picture
  // fails to load.
  std::int32_t colourKeyMark;
  bool firstLoaded;   // picture or sound of field 2
  bool secondLoaded;  // picture of field 3
  // Taken from field 4 of animated lines only: $1F4 is read as hexadecimal 500, -7 is kept, and
  // "ms" gives 0. The 9 on the transspritez line is ignored, so that line expects 0.
  std::int32_t switchInterval;
  Key firstKey;  // checked for loaded magenta BMP/PNG/TIFF pictures only (JPEG shifts colours)
  // Whether the line must bring up the summary box. A failed first-frame picture does; a failed
  // sound or second frame does not.
  bool counted;
};

// clang-format off
const std::vector<LineCase> kLineCases = {
    // line                                                    entry  name       path                     kind  mark  1st    2nd   interval  key        counted
    {"// pictures of the first level",                          false, "",        "",                      0,    0,    false, false, 0,   Key::Unchecked, false},
    {"sprite:grass ./data/grass.bmp",                           true,  "grass",   "./data/grass.bmp",      4081, 0,    true,  false, 0,   Key::Black,     false},
    {"transsprite:coin ./data/Coin.PNG",                        true,  "coin",    "./data/coin.png",       4083, 4087, true,  false, 0,   Key::Magenta,   false},
    {"spriteanim:flag ./data/flag1.jpg ./data/flag2.jpg 400",   true,  "flag",    "./data/flag1.jpg",      4082, 0,    true,  true,  400, Key::Unchecked, false},
    {"transspriteanim:stromml ./data/p1.bmp ./data/p2.bmp 250", true,  "stromml", "./data/p1.bmp",         4081, 4087, true,  true,  250, Key::Magenta,   false},
    {"sound:eat ./data/eat.wav",                                true,  "eat",     "./data/eat.wav",        4085, 0,    true,  false, 0,   Key::Unchecked, false},
    {"sound:theme ./data/theme.mp3",                            true,  "theme",   "./data/theme.mp3",      4086, 0,    false, false, 0,   Key::Unchecked, false},
    {"other:notes ./data/notes.txt",                            true,  "notes",   "./data/notes.txt",      0,    0,    false, false, 0,   Key::Unchecked, false},
    {"Sprite:coin ./data/coin.bmp",                             false, "",        "",                      0,    0,    false, false, 0,   Key::Unchecked, false},
    {"sprite:coin  ./data/coin.bmp",                            true,  "coin",    "",                      0,    0,    false, false, 0,   Key::Unchecked, false},
    // Spaces around the line are trimmed; tabs are not.
    {"   sprite:grass ./data/grass.bmp   ",                     true,  "grass",   "./data/grass.bmp",      4081, 0,    true,  false, 0,   Key::Black,     false},
    {"\tsprite:grass ./data/grass.bmp",                         false, "",        "",                      0,    0,    false, false, 0,   Key::Unchecked, false},
    {"sprite:grass ./data/grass.bmp\t",                         true,  "grass",   "./data/grass.bmp\t",    0,    0,    false, false, 0,   Key::Unchecked, false},
    {"  // sprite:grass ./data/grass.bmp",                      false, "",        "",                      0,    0,    false, false, 0,   Key::Unchecked, false},
    {"/ /sprite:grass ./data/grass.bmp",                        false, "",        "",                      0,    0,    false, false, 0,   Key::Unchecked, false},
    {"",                                                        false, "",        "",                      0,    0,    false, false, 0,   Key::Unchecked, false},
    {"     ",                                                   false, "",        "",                      0,    0,    false, false, 0,   Key::Unchecked, false},
    // The ending is the last three or four characters, not an extension.
    {"sprite:grass ./data/grass.xbmp",                          true,  "grass",   "./data/grass.xbmp",     4081, 0,    true,  false, 0,   Key::Black,     false},
    {"sprite:pic ./data/pic.tif",                               true,  "pic",     "./data/pic.tif",        0,    0,    false, false, 0,   Key::Unchecked, false},
    {"sprite:pic ./data/pic.tiff",                              true,  "pic",     "./data/pic.tiff",       4084, 0,    true,  false, 0,   Key::Black,     false},
    {"sprite:pic ./data/pic.jpeg",                              true,  "pic",     "./data/pic.jpeg",       4082, 0,    true,  false, 0,   Key::Unchecked, false},
    {"sound:loud ./data/EAT.WAV",                               true,  "loud",    "./data/eat.wav",        4085, 0,    true,  false, 0,   Key::Unchecked, false},
    {"sound:m ./data/eat.MP3",                                  true,  "m",       "./data/eat.mp3",        4086, 0,    false, false, 0,   Key::Unchecked, false},
    // The name lies between the first and the second ":" of field 1.
    {"spritegrass ./data/grass.bmp",                            true,  "",        "./data/grass.bmp",      4081, 0,    true,  false, 0,   Key::Black,     false},
    {"sprite: ./data/grass.bmp",                                true,  "",        "./data/grass.bmp",      4081, 0,    true,  false, 0,   Key::Black,     false},
    {"sprite:a:b ./data/grass.bmp",                             true,  "a",       "./data/grass.bmp",      4081, 0,    true,  false, 0,   Key::Black,     false},
    // The kind word is a prefix; the path's ending alone decides what is loaded.
    {"sounds:eat ./data/eat.wav",                               true,  "eat",     "./data/eat.wav",        4085, 0,    true,  false, 0,   Key::Unchecked, false},
    {"sound:pic ./data/grass.bmp",                              true,  "pic",     "./data/grass.bmp",      4081, 0,    true,  false, 0,   Key::Black,     false},
    {"other:pic ./data/grass.bmp",                              true,  "pic",     "./data/grass.bmp",      4081, 0,    true,  false, 0,   Key::Black,     false},
    {"transspritez:pic ./data/grass.bmp ./data/p2.bmp 9",       true,  "pic",     "./data/grass.bmp",      4081, 4087, true,  false, 0,   Key::Magenta,   false},
    // Animated lines: second frame as written, interval read as a number, missing fields.
    {"spriteanim:flag ./data/p1.bmp",                           true,  "flag",    "./data/p1.bmp",         4081, 0,    true,  false, 0,   Key::Black,     false},
    {"spriteanim:s ./data/p1.bmp ./data/Flag2.bmp $1F4",        true,  "s",       "./data/p1.bmp",         4081, 0,    true,  true,  500, Key::Black,     false},
    {"spriteanim:s ./data/p1.bmp ./data/P2.bmp -7",             true,  "s",       "./data/p1.bmp",         4081, 0,    true,  false, -7,  Key::Black,     false},
    {"transspriteanim:s ./data/P1.BMP ./data/p2.bmp 250 x y",   true,  "s",       "./data/p1.bmp",         4081, 4087, true,  true,  250, Key::Magenta,   false},
    {"transspriteanim:s ./data/p1.bmp ./data/p2.bmp ms",        true,  "s",       "./data/p1.bmp",         4081, 4087, true,  true,  0,   Key::Magenta,   false},
    // Failures: only a first-frame picture counts.
    {"sprite:missing ./data/missing.bmp",                       true,  "missing", "./data/missing.bmp",    4081, 0,    false, false, 0,   Key::Unchecked, true},
    {"sprite:coin ./data/Flag2.bmp",                            true,  "coin",    "./data/flag2.bmp",      4081, 0,    false, false, 0,   Key::Unchecked, true},
    {"transspriteanim:s ./data/missing.bmp ./data/p2.bmp 100",  true,  "s",       "./data/missing.bmp",    4081, 4087, false, true,  100, Key::Unchecked, true},
    {"sound:missing ./data/missing.wav",                        true,  "missing", "./data/missing.wav",    4085, 0,    false, false, 0,   Key::Unchecked, false},
    {"sound:notes ./data/notes.wav",                            true,  "notes",   "./data/notes.wav",      4085, 0,    false, false, 0,   Key::Unchecked, false},
};
// clang-format on

TEST_F(LoaderTest, EachLineShapeMakesTheEntryItDescribes) {
  writeGameFiles();
  // Text behind a .wav ending: the entry keeps kind 4085 but gets no sound, and no box appears.
  write("data/notes.wav", std::string("not a wave at all"));
  for (const LineCase& expected : kLineCases) {
    SCOPED_TRACE("line: \"" + expected.line + "\"");
    // A decoder registered by an earlier line would change which second frames load, and old boxes
    // would spoil the count below.
    Session session;
    // The added line end matters for the empty line: without it the list would be an empty file,
    // for which the loader returns 0. The result is 1 even when the line makes no entry or its
    // picture fails.
    ASSERT_EQ(load(session, expected.line + "\n"), 1);

    const std::vector<ResourceEntry> entries = session.entries();
    ASSERT_EQ(entries.size(), expected.makesEntry ? 1u : 0u);
    if (expected.makesEntry) {
      const ResourceEntry& entry = entries.front();
      EXPECT_EQ(entry.name, expected.name);
      EXPECT_EQ(entry.path, expected.path);
      EXPECT_EQ(entry.kind, expected.kind);
      EXPECT_EQ(entry.colourKeyMark, expected.colourKeyMark);
      // An entry holds a picture or a sound, so either handle counts as field 2 having loaded.
      EXPECT_EQ(!entry.sprite.none() || !entry.sound.none(), expected.firstLoaded);
      EXPECT_EQ(!entry.secondFrame.none(), expected.secondLoaded);
      EXPECT_EQ(entry.switchInterval, expected.switchInterval);
      // Loading leaves an animation on its first frame with no switch recorded.
      EXPECT_EQ(entry.frameIndex, 0);
      EXPECT_EQ(entry.lastSwitchTick, 0);
      // The key can be judged only on a loaded picture whose magenta survived encoding.
      if (!entry.sprite.none() && expected.firstKey != Key::Unchecked) {
        EXPECT_EQ(keyedMagenta(session, entry.sprite), expected.firstKey == Key::Magenta);
      }
      // The first frame's key also decides whether this check runs, which leaves out the flag line
      // with its two JPEG frames. For "spriteanim:s ./data/p1.bmp ./data/Flag2.bmp $1F4" the first
      // frame is keyed black and the second magenta.
      if (!entry.secondFrame.none() && expected.firstKey != Key::Unchecked) {
        EXPECT_TRUE(keyedMagenta(session, entry.secondFrame)) << "second frames are always keyed magenta";
      }
    }

    if (expected.counted) {
      ASSERT_EQ(session.boxes().size(), 1u);
      EXPECT_EQ(session.boxes()[0].title, kSummaryTitle);
      EXPECT_EQ(session.boxes()[0].text, "1 RESSOURCEN konnten nicht geladen werden !");
      EXPECT_EQ(session.boxes()[0].icon, MessageIcon::None);
    } else {
      // Reached also by lines whose sound or second frame failed, so such failures must stay
      // silent.
      EXPECT_TRUE(session.boxes().empty());
    }
  }
}

// Writes the same four lines with different separators and expects the same four entries in the
// same order.
TEST_F(LoaderTest, LinesEndAtLfCrCrLfZeroByteOrTheEndOfTheFile) {
  writeGameFiles();
  const std::string a = "sprite:a ./data/grass.bmp";
  const std::string b = "sprite:b ./data/grass.bmp";
  const std::string c = "sprite:c ./data/grass.bmp";
  const std::string d = "sprite:d ./data/grass.bmp";
  // The zero byte is made with std::string(1, '\0') because a string built from the literal "\0"
  // would be empty and the two lines would run together.
  const std::vector<std::string> files = {
      a + "\r" + b + "\r\n" + c + "\n" + d,                     // last line without a line end
      a + "\r" + b + "\r\n" + c + "\n" + d + "\r\n",            // final CR LF adds no line
      a + "\n\n\r\r\n" + b + "\r\n\r\n" + c + "\n" + d + "\n",  // blank lines are ignored
      a + std::string(1, '\0') + b + "\n" + c + "\r" + d,
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Session session;
    ASSERT_EQ(load(session, file), 1);
    std::vector<std::string> names;
    for (const ResourceEntry& entry : session.entries()) {
      names.push_back(entry.name);
      // Also shows that no line-end character stuck to the path, since the ending would then not
      // be recognised and nothing would load.
      EXPECT_FALSE(entry.sprite.none());
    }
    // Comparing the whole list catches lost, extra and reordered entries at once.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(session.boxes().empty());
  }
}

// A picture is never played and a sound never drawn: as the loader binds them, each
// lookup gives only its own kind.
TEST_F(LoaderTest, APictureIsNoSoundAndASoundNoPicture) {
  writeGameFiles();
  Session session;
  ASSERT_EQ(load(session, "sprite:coin ./data/coin.bmp\nsound:eat ./data/eat.wav\n"), 1);
  // Both entries sit in the same registry, so it is the handle an entry holds, not its name alone,
  // that decides whether a lookup finds something.
  EXPECT_FALSE(lookupSprite(session.registry, session.clock, "coin").none());
  EXPECT_TRUE(lookupSound(session.registry, "coin").none());
  EXPECT_TRUE(lookupSprite(session.registry, session.clock, "eat").none());
  EXPECT_FALSE(lookupSound(session.registry, "eat").none());
}

// A repeated name neither replaces the earlier entry nor is dropped: both coin lines stay, with
// the sound between them.
TEST_F(LoaderTest, EntriesKeepFileOrderAndDuplicateNames) {
  writeGameFiles();
  Session session;
  ASSERT_EQ(load(session,
                 "sprite:coin ./data/coin.bmp\n"
                 "sound:eat ./data/eat.wav\n"
                 "transsprite:coin ./data/coin.png\n"),
            1);
  const std::vector<ResourceEntry> entries = session.entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].path, "./data/coin.bmp");
  EXPECT_EQ(entries[1].name, "eat");
  EXPECT_EQ(entries[2].path, "./data/coin.png");
  // The lookup returns the first entry of that name, here the BMP. The PNG is loaded with a handle
  // of its own, but this lookup does not reach it.
  EXPECT_EQ(lookupSprite(session.registry, session.clock, "coin"), entries[0].sprite);
  EXPECT_NE(entries[0].sprite, entries[2].sprite);
}

// A JPEG, PNG or TIFF decoder is registered by the first field-2 path with its ending;
// a second frame decodes only if its format was registered by then.
TEST_F(LoaderTest, SecondFramesDecodeOnlyFormatsAlreadyMet) {
  writeGameFiles();
  struct Case {
    std::string list;
    bool secondLoads;
  };
  // Order within the list decides: a PNG line before the animated one registers the decoder in
  // time, after it is too late. A PNG first frame registers it for its own second frame. The
  // path's ending is enough, so missing.jpeg registers JPEG though no such file exists, while .tif
  // and .mp3 register nothing that helps.
  const std::vector<Case> cases = {
      {"spriteanim:a ./data/p1.bmp ./data/second.png 100", false},
      {"sprite:c ./data/coin.png\nspriteanim:a ./data/p1.bmp ./data/second.png 100", true},
      {"spriteanim:a ./data/coin.png ./data/second.png 100", true},
      {"spriteanim:a ./data/p1.bmp ./data/second.png 100\nsprite:c ./data/coin.png", false},
      {"sprite:t ./data/pic.tif\nspriteanim:a ./data/p1.bmp ./data/second.tiff 100", false},
      {"sprite:t ./data/pic.tiff\nspriteanim:a ./data/p1.bmp ./data/second.tiff 100", true},
      {"sprite:j ./data/missing.jpeg\nspriteanim:a ./data/p1.bmp ./data/second.jpg 100", true},
      {"sound:j ./data/x.mp3\nspriteanim:a ./data/p1.bmp ./data/second.jpg 100", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Session session;
    ASSERT_EQ(load(session, c.list), 1);
    const ResourceEntry* animated = nullptr;
    // Searched by name because the animated line comes first in some lists and second in others.
    // The pointer refers into the registry, so nothing may be loaded between here and its last
    // use.
    for (ResourceEntry& entry : session.registry.resources) {
      if (entry.name == "a") animated = &entry;
    }
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(!animated->secondFrame.none(), c.secondLoads);
  }
}

TEST_F(LoaderTest, OneSummaryCountsOnlyFailedFirstFrames) {
  writeGameFiles();
  // The correct 8-byte PNG signature and 24 bytes of text, 32 in all. Checking the signature alone
  // would accept it, so the refusal has to come from what follows.
  write("data/broken.png", std::string("\x89PNG\r\n\x1a\n and then nothing of use", 32));
  Session session;
  // Three of the eight lines fail in their first frame: one and three name missing pictures, two
  // names the broken PNG. The missing sound, the mp3, the text file and the missing second frame
  // of still add nothing to the count.
  ASSERT_EQ(load(session,
                 "sprite:one ./data/missing.bmp\n"
                 "sound:quiet ./data/missing.wav\n"
                 "transsprite:two ./data/broken.png\n"
                 "sound:theme ./data/theme.mp3\n"
                 "other:notes ./data/notes.txt\n"
                 "spriteanim:still ./data/p1.bmp ./data/missing.bmp 100\n"
                 "transspriteanim:three ./data/missing.tiff ./data/p2.bmp 100\n"
                 "sprite:fine ./data/grass.bmp\n"),
            1);
  ASSERT_EQ(session.boxes().size(), 1u);
  EXPECT_EQ(session.boxes()[0].title, kSummaryTitle);
  EXPECT_EQ(session.boxes()[0].text, "3 RESSOURCEN konnten nicht geladen werden !");
  EXPECT_EQ(session.boxes()[0].icon, MessageIcon::None);
  // Failed lines keep their entries, so all eight are here.
  EXPECT_EQ(session.entries().size(), 8u);
}

// Pictures that are cut short, scrambled, of a format nobody registered, or that claim
// enormous sizes: each stays an entry with handle 0 and is counted once.
TEST_F(LoaderTest, DamagedPicturesAreCountedAndNotLoaded) {
  const tools::Picture blue = filledPicture(64, 48, 0x336699);
  const std::vector<std::uint8_t> bmp = tools::encodeBmp(blue);
  const std::vector<std::uint8_t> png = tools::encodePng(blue);
  const std::vector<std::uint8_t> jpeg = tools::encodeJpeg(blue);
  const std::vector<std::uint8_t> tiff = tools::encodeTiff(blue);
  std::vector<std::uint8_t> scrambledPng = png;
  // Leaves the first 40 bytes, which cover the signature and the IHDR chunk (8 + 25 = 33), and the
  // last 12, the size of an IEND chunk. The damage lies between them, and its pattern is the same
  // on each run.
  for (std::size_t i = 40; i < scrambledPng.size() - 12; ++i) scrambledPng[i] = static_cast<std::uint8_t>(i * 37);

  struct Damaged {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  // The order of the rows matters, as the list is written in the same order. A .png or .tiff row
  // placed before the first two would register the decoder they must do without.
  const std::vector<Damaged> damaged = {
      // Before any PNG or TIFF path: these decoders are not registered yet.
      {"png-inside.bmp", png},
      {"tiff-inside.bmp", tiff},
      {"truncated.bmp", firstHalf(bmp)},
      {"truncated.png", firstHalf(png)},
      {"truncated.jpg", firstHalf(jpeg)},
      {"truncated.tiff", firstHalf(tiff)},
      {"header-only.bmp", std::vector<std::uint8_t>(bmp.begin(), bmp.begin() + 30)},
      {"scrambled.png", scrambledPng},
      {"no-frame.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xD9}},
      {"text.bmp", {'B', 'M', ' ', 'i', 's', ' ', 'n', 'o', 't', ' ', 'a', 'l', 'l'}},
      {"empty.png", {}},
      {"huge.bmp", bmpClaiming(bmp, 1'000'000, 1'000'000)},
      {"huge-wide.bmp", bmpClaiming(bmp, 0x7FFFFFFF, 1)},
      {"most-negative.bmp", bmpClaiming(bmp, 64, 0x80000000u)},
      {"huge.png", pngClaiming(png, 0x7FFFFFFF, 0x7FFFFFFF)},
      {"tall.png", pngClaiming(png, 1, 20'000)},
      {"huge.jpg", jpegClaiming(jpeg, 65535, 65535)},
      {"huge.tiff", tiffClaiming(tiff, 65535)},
  };
  std::string list;
  for (const Damaged& picture : damaged) {
    // jpegClaiming and tiffClaiming return nothing when they do not find the fields to patch. Such
    // an empty file would be refused for being empty and hide that the patch failed, so only
    // empty.png may have no bytes.
    ASSERT_FALSE(picture.name != "empty.png" && picture.bytes.empty()) << picture.name;
    write("data/" + picture.name, picture.bytes);
    // The file name also serves as the entry's name, dots included; the checks below go by
    // position instead.
    list += "transsprite:" + picture.name + " ./data/" + picture.name + "\n";
  }
  // The same pictures undamaged load, so the damage is what is refused.
  write("data/good.bmp", bmp);
  write("data/good.png", png);
  write("data/good.jpg", jpeg);
  write("data/good.tiff", tiff);
  // These come last, so they also show that the decoders still work after refusing the damaged
  // files. The shared name does no harm, because duplicates are kept.
  list +=
      "sprite:good ./data/good.bmp\nsprite:good ./data/good.png\nsprite:good ./data/good.jpg\n"
      "sprite:good ./data/good.tiff\n";

  Session session;
  ASSERT_EQ(load(session, list), 1);
  const std::vector<ResourceEntry> entries = session.entries();
  ASSERT_EQ(entries.size(), damaged.size() + 4);
  // Entries keep the order of the list, so entry i belongs to row i of the table and the four good
  // pictures follow.
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    EXPECT_TRUE(entries[i].sprite.none()) << damaged[i].name;
  }
  for (std::size_t i = damaged.size(); i < entries.size(); ++i) {
    EXPECT_FALSE(entries[i].sprite.none()) << entries[i].path;
  }
  ASSERT_EQ(session.boxes().size(), 1u);
  // The number is taken from the table, so a new row needs no change here. A good picture that
  // failed would raise it and break the match.
  EXPECT_EQ(session.boxes()[0].text, std::to_string(damaged.size()) + " RESSOURCEN konnten nicht geladen werden !");
}

// A missing file, an empty one and a directory in its place must look the same to the caller:
// result 0, no entries and one box with the same text.
TEST_F(LoaderTest, AListFileThatCannotBeHadLeavesTheRegistryEmpty) {
  const std::string name = kListName;
  const std::string cannotLoad = "Cannot load ressources from file : " + name;
  struct Case {
    std::string description;
    // Brings the list's path into the state under test. It runs after the path has been cleared,
    // so it can assume nothing is there.
    std::function<void()> prepare;
  };
  const std::vector<Case> cases = {
      {"missing", [] {}},
      {"empty", [this] { write(kListName, std::string()); }},
      {"a directory", [] { std::filesystem::create_directories(kListName); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    // Clears what the case before left, be it a file or a directory, and does nothing if the path
    // does not exist.
    std::filesystem::remove_all(kListName);
    c.prepare();
    Session session;
    // Called directly because load takes the text of a list, while here the state of the file
    // itself is the case.
    EXPECT_EQ(loadResourceList(session.registry, session.pf, name), 0);
    EXPECT_TRUE(session.registry.resources.empty());
    // Looking up a name in an empty registry must give the empty handle.
    EXPECT_TRUE(lookupSprite(session.registry, session.clock, "mainscreen").none());
    ASSERT_EQ(session.boxes().size(), 1u);
    EXPECT_EQ(session.boxes()[0].title, kListTitle);
    EXPECT_EQ(session.boxes()[0].text, cannotLoad);
    // These boxes carry the information icon, unlike the summary of failed pictures, which has
    // none.
    EXPECT_EQ(session.boxes()[0].icon, MessageIcon::Information);
  }
}

// The file is there and not empty, but may not be read. Root reads every file, so a root
// test run looks at it as the "nobody" user for the moment of the load.
TEST_F(LoaderTest, AListFileThatCannotBeOpenedIsReportedAsUnreadable) {
  writeGameFiles();
  write(kListName, std::string("sprite:grass ./data/grass.bmp\n"));
  std::filesystem::permissions(kListName, std::filesystem::perms::none);
  using std::filesystem::perms;
  // Lets other users pass through the test directory without listing it. Without the execute right
  // the nobody user could not reach the list at all, and the load would not get as far as a file
  // that exists but cannot be opened.
  std::filesystem::permissions(dir_.file(""), perms::owner_all | perms::group_exec | perms::others_exec);
  Session session;
  // Declared outside the block so that it can be checked once the change of user is over.
  int result = 0;
  {
    // Covers the load alone; the checks below no longer need the other user.
    tromml::testing::ActAsNobody nobody;
    // Leaves the test here, because a root user would simply read the file and the load would
    // succeed.
    if (!nobody.ok()) GTEST_SKIP() << "cannot act as another user to make a file unreadable";
    result = loadResourceList(session.registry, session.pf, kListName);
  }

  // Zero is also the starting value, so it is the box checked below that shows the load really ran
  // and failed.
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(session.registry.resources.empty());
  ASSERT_EQ(session.boxes().size(), 1u);
  EXPECT_EQ(session.boxes()[0].title, kListTitle);
  // The wording differs from the "Cannot load" text for a missing or empty file, so the two cases
  // can be told apart.
  EXPECT_EQ(session.boxes()[0].text, std::string("Cannot read ressource file : ") + kListName);
  EXPECT_EQ(session.boxes()[0].icon, MessageIcon::Information);
}

TEST_F(LoaderTest, BinaryGarbageIsIgnoredUpToTheNextResourceLine) {
  writeGameFiles();
  // The fixed seed gives the same bytes on each run, and the standard fixes this generator's
  // sequence, so a failure can be repeated.
  std::mt19937 random(20240611);
  std::string garbage(64 * 1024, '\0');
  // The bytes include line ends and zero bytes, so the loader sees many short broken lines rather
  // than one long one.
  for (char& byte : garbage) byte = static_cast<char>(random() & 0xFF);
  Session session;
  // The line end closes whatever garbage line is still open; otherwise the sprite line would be
  // read as its tail.
  ASSERT_EQ(load(session, garbage + "\nsprite:grass ./data/grass.bmp"), 1);
  const std::vector<ResourceEntry> entries = session.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "grass");
  EXPECT_FALSE(entries[0].sprite.none());
  // Garbage lines make no entries, so there is nothing to count as failed.
  EXPECT_TRUE(session.boxes().empty());
}

// Puts the length in three places: in a path, in a name, and in the spaces before an ordinary
// line. A fixed line buffer would cut at least one of them.
TEST_F(LoaderTest, LinesOfAMegabyteAreReadWhole) {
  writeGameFiles();
  // 7 + 1048576 + 4 = 1048587 characters, with the ending at the very end.
  const std::string longPath = "./data/" + std::string(1 << 20, 'a') + ".bmp";
  const std::string longName(1 << 20, 'n');
  Session session;
  ASSERT_EQ(load(session, "sprite:big " + longPath + "\nother:" + longName + "\n" + std::string(1 << 20, ' ') +
                              "sprite:grass ./data/grass.bmp"),
            1);
  const std::vector<ResourceEntry> entries = session.entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].path, longPath);
  // The kind comes from the last characters, so this value shows that the line was read to its
  // end.
  EXPECT_EQ(entries[0].kind, kBmpPicture);
  // No ordinary file system holds a name this long, so the picture fails to load and is the one
  // counted below.
  EXPECT_TRUE(entries[0].sprite.none());
  EXPECT_EQ(entries[1].name, longName);
  // A line without a path still makes an entry, but it has no ending to recognise. With kind 0
  // nothing is loaded or counted.
  EXPECT_EQ(entries[1].kind, 0);
  // The megabyte of spaces is trimmed and the sprite line behind it loads as usual.
  EXPECT_FALSE(entries[2].sprite.none());
  ASSERT_EQ(session.boxes().size(), 1u);
  EXPECT_EQ(session.boxes()[0].text, "1 RESSOURCEN konnten nicht geladen werden !");
}

}  // namespace
}  // namespace tromml::resources::testing
