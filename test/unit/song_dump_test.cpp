/*
 * Checks the text that dump_song makes straight from a song file's raw bytes. One test compiles a
 * small source and compares the start and the end of its listing. The other hands over ten zeros
 * or a spoilt copy of a good file, and expects ok to be false and error to hold one exact
 * sentence.
 */
#include <gtest/gtest.h>

#include "songfile/song_dump.hpp"
#include "support.hpp"

namespace zqd::test {
namespace {

TEST(SongDump, ListsEveryPartInMmlWords) {
  // Octave and length write no record of their own: o5 c+8 becomes 3e 0c, and r16. lasts 6 + 3 = 9
  // ticks.
  Outcome outcome = compile("Tune\n200\nA t120 o5 c+8 r16. @3 v12 p2\nB [ !-5 *1 V0 L #7 &4 ]3\n");
  ASSERT_TRUE(outcome.ok);
  songfile::DumpResult dump = songfile::dump_song(outcome.song);
  EXPECT_TRUE(dump.ok) << dump.error;
  std::string expected =
      "title \"Tune\"\n"
      "timer B 200\n"
      "part A at 0x001d\n"
      "  001d  fc 78  t120\n"
      "  001f  3e 0c  o5 c+ 12\n"
      "  0021  80 09  r  9\n"
      "  0023  ff 03  @3\n"
      "  0025  f7 0c  v12\n"
      "  0027  f8 80  p2\n"
      "  0029  fe 00  end of part\n"
      "part B at 0x002b\n"
      "  002b  fb 00  [\n"
      "  002d  f2 05  !-5\n"
      "  002f  f5 01  *1\n"
      "  0031  f3 00  V0\n"
      "  0033  f4 00  L\n"
      "  0035  fd 07  #7\n"
      "  0037  f9 18  &  24\n"
      "  0039  fa 03  ]3\n"
      "  003b  fe 00  end of part\n";
  EXPECT_EQ(dump.listing.substr(0, expected.size()), expected);
  EXPECT_TRUE(
      dump.listing.ends_with("part J at 0x004b\n  004b  fe 00  end of part\n"
                             "voice table at 0x004d\n"));
}

TEST(SongDump, RefusesBytesThatAreNoSongFile) {
  Bytes good = compile("abc\n120\n").song;
  struct Case {
    const char* what;
    Bytes song;
    std::string error;
  };
  // Drops the voice table, byte 48, so the offset 0x0030 now points just past the end.
  Bytes truncated(good.begin(), good.end() - 1);
  Bytes extra = good;
  extra.push_back(0);
  Bytes no_end = good;
  no_end[28] = 0x80;  // part A's end-of-part record becomes a rest
  Bytes backwards = good;
  backwards[3] = 0x00;  // part B before part A
  const Case cases[] = {
      {"too short", Bytes(10, 0), "10 bytes are too few for a song file"},
      {"truncated", truncated, "the offset 0x0030 at header byte 22 is out of place"},
      {"extra", extra, "1 bytes follow the voice table"},
      {"no end", no_end, "part A has no end-of-part record"},
      {"backwards", backwards, "the offset 0x0000 at header byte 2 is out of place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    songfile::DumpResult dump = songfile::dump_song(c.song);
    EXPECT_FALSE(dump.ok);
    EXPECT_EQ(dump.error, c.error);
  }
}

}  // namespace
}  // namespace zqd::test
