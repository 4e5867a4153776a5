#include <gtest/gtest.h>

#include "support.hpp"

namespace zqd::test {
namespace {

TEST(SongFile, TenEmptyParts) {
  Outcome outcome = compile("abc\n120\n");
  ASSERT_TRUE(outcome.ok);
  const Bytes expected = {
      0x00, 0x1c, 0x00, 0x1e, 0x00, 0x20, 0x00, 0x22, 0x00, 0x24,  // 0: parts A to E
      0x00, 0x26, 0x00, 0x28, 0x00, 0x2a, 0x00, 0x2c, 0x00, 0x2e,  // 10: parts F to J
      0x00, 0x78,                                                  // 20: reserved, timer B 120
      0x00, 0x30,                                                  // 22: user voice table
      'a',  'b',  'c',  0x00,                                      // 24: title
      0xfe, 0x00, 0xfe, 0x00, 0xfe, 0x00, 0xfe, 0x00, 0xfe, 0x00,  // 28: parts A to E
      0xfe, 0x00, 0xfe, 0x00, 0xfe, 0x00, 0xfe, 0x00, 0xfe, 0x00,  // 38: parts F to J
      0x00,                                                        // 48: user voice table
  };
  EXPECT_EQ(outcome.song, expected);
  EXPECT_EQ(outcome.console, "");
  EXPECT_TRUE(outcome.diagnostics.empty());
}

TEST(SongFile, TheRoadOfOneSource) {
  Outcome outcome = compile("My Song\n200\nA t120 l8 o5 cdefgab\nB v12 @3 c2 r2\n");
  ASSERT_TRUE(outcome.ok);
  const Bytes expected = {
      0x00, 0x20, 0x00, 0x32, 0x00, 0x3c, 0x00, 0x3e, 0x00, 0x40,  // 0: parts A to E
      0x00, 0x42, 0x00, 0x44, 0x00, 0x46, 0x00, 0x48, 0x00, 0x4a,  // 10: parts F to J
      0x00, 200,  0x00, 0x4c,                                      // 20: timer B, voice table
      'M',  'y',  ' ',  'S',  'o',  'n',  'g',  0x00,              // 24: title
      252,  120,  61,   12,   63,   12,   65,   12,   66,   12,    // 32: part A
      68,   12,   70,   12,   72,   12,   254,  0,                 // 42
      247,  12,   255,  3,    61,   48,   128,  48,   254,  0,     // 50: part B
      254,  0,    254,  0,    254,  0,    254,  0,    254,  0,     // 60: parts C to G
      254,  0,    254,  0,    254,  0,                             // 70: parts H to J
      0x00,                                                        // 76: user voice table
  };
  EXPECT_EQ(outcome.song, expected);
}

TEST(SongFile, TitleAndTimerB) {
  struct Case {
    std::string source;
    std::string title;
    int timer_b;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"", "", 0},  // no header lines at all
      {"\n", "", 0},
      {"t", "t", 0},
      {"  My Tune  \n32\n", "  My Tune  ", 32},  // byte for byte, spaces kept
      {"ab\0cd\n7\n"s, "ab", 7},                 // the title ends at a NUL
      {"x\r\n-1\r\n", "x", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.source));
    Outcome outcome = compile(c.source);
    ASSERT_TRUE(outcome.ok);
    const Bytes& song = outcome.song;
    std::size_t part_a = 25 + c.title.size();
    EXPECT_EQ(song[21], c.timer_b);
    EXPECT_EQ(std::string(song.begin() + 24, song.begin() + 24 + c.title.size()), c.title);
    EXPECT_EQ(song[part_a - 1], 0);
    EXPECT_EQ(song[0] << 8 | song[1], part_a);
    EXPECT_EQ(song.size(), part_a + 21);  // ten end-of-part records and the voice table
  }
}

TEST(SongFile, HeaderOffsetsAreBigEndian) {
  // part A right behind a title of 275 or 231 bytes
  Bytes song = compile(std::string(275, 'x') + "\n1\n").song;
  EXPECT_EQ(song[0], 0x01);
  EXPECT_EQ(song[1], 0x2c);
  song = compile(std::string(231, 'x') + "\n1\n").song;
  EXPECT_EQ(song[0], 0x01);
  EXPECT_EQ(song[1], 0x00);
}

TEST(SongFile, EveryFileEndsWithPartJAndTheVoiceTable) {
  Bytes song = compile(source_of("J c\nc")).song;
  ASSERT_GE(song.size(), 3u);
  EXPECT_EQ(Bytes(song.end() - 3, song.end()), (Bytes{0xfe, 0x00, 0x00}));
}

TEST(SongFile, TheLargestSongTheHeaderCanDescribe) {
  // the voice table at 65535: a title of 65490 bytes and ten empty parts
  Outcome outcome = compile(std::string(65490, 't') + "\n1\n");
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.song.size(), 65536u);
  EXPECT_EQ(outcome.song[22], 0xff);
  EXPECT_EQ(outcome.song[23], 0xff);
}

TEST(SongFile, RefusesASongTooLongForItsHeader) {
  struct Case {
    std::string source;
    std::size_t line;
    std::size_t column;
    std::string message;
  };
  const std::string every_part = std::string(7000, 'c');  // 14000 bytes in each part
  const Case cases[] = {
      {std::string(65491, 't') + "\n1\n", 0, 0,
       "the song is too long: the voice table after part J would lie at 0x10000, beyond the "
       "0xffff that the header's 16-bit offsets reach"},
      {std::string(65493, 't') + "\n1\n", 0, 0,
       "the song is too long: part J would begin at 0x10000, beyond the 0xffff that the "
       "header's 16-bit offsets reach"},
      {std::string(65511, 't') + "\n1\n", 1, 1,
       "the title is too long: the song file's header can't reach what would follow it"},
      {source_of(every_part), 3, 4750,
       "the song is too long: its song file passes the 65535 bytes that the header's offsets can "
       "reach (part E)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    expect_failure(compile(c.source), c.line, c.column, c.message);
  }
}

}  // namespace
}  // namespace zqd::test
