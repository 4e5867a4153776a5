/*
 * Checks the way back from song file bytes to a Song, and from a Song to its printed listing. Most
 * tests compile a short source, pass the bytes to read_song and look at either the decoded parts
 * or the fault, which pairs an offset with a message. Spoilt copies of a good file show which
 * fault is reported first. The listing tests need a successful read, since list_song takes the
 * decoded Song and not the bytes; the last test checks the note names on their own.
 */
#include <gtest/gtest.h>

#include "mml/spelling.hpp"  // note names
#include "support.hpp"
#include "zqd/listing.hpp"
#include "zqd/song.hpp"

namespace zqd::test {
namespace {

ReadResult read(const Bytes& bytes) {
  return zqd::read_song(bytes);
}

TEST(SongReader, TakesACompiledSongApart) {
  Outcome outcome = compile("Tune\n200\nA t120 c\nC r8\n");
  ASSERT_TRUE(outcome.ok);
  // The title takes bytes 24 to 28, its NUL included, so part A starts at 29, 0x1d. Its two
  // records and end take six bytes, which puts part B at 0x23. The end-of-part record isn't kept
  // in parts, so A has size 2 and the empty B has none.
  ReadResult result = read(outcome.song);
  ASSERT_TRUE(result.ok) << result.fault.message;
  const Song& song = result.song;
  EXPECT_EQ(song.title, "Tune");
  EXPECT_EQ(song.timer_b, 200);
  EXPECT_EQ(song.part_offsets[0], 0x1du);
  EXPECT_EQ(song.part_offsets[1], 0x23u);  // A: two records and its end
  EXPECT_EQ(song.voice_table, outcome.song.size() - 1);
  ASSERT_EQ(song.parts[0].size(), 2u);
  EXPECT_EQ(song.parts[0][1].offset, 0x1fu);
  EXPECT_EQ(song.parts[0][1].code, 49);
  EXPECT_EQ(song.parts[0][1].parameter, 24);
  EXPECT_TRUE(song.parts[1].empty());
  ASSERT_EQ(song.parts[2].size(), 1u);
  EXPECT_EQ(song.parts[2][0].code, 128);
}

// Each case spoils one thing in a good file, "abc" at 120 with part A
// "c v0": header 0-23, title 24-27, part A 28-33, parts B-J 34-51, voices 52.
TEST(SongReader, NamesTheFirstFaultAndItsOffset) {
  Outcome outcome = compile("abc\n120\nA c v0\n");
  ASSERT_TRUE(outcome.ok);
  const Bytes good = outcome.song;
  ASSERT_EQ(good.size(), 53u);
  // Works on a fresh copy, so each case differs from the good file in a single byte and the cases
  // can't affect one another.
  auto with = [&](std::size_t offset, std::uint8_t byte) {
    Bytes spoilt = good;
    spoilt[offset] = byte;
    return spoilt;
  };
  Bytes longer = good;
  longer.push_back(0);
  // One byte over the limit: the voice table is the last byte and its 16-bit offset reaches 0xffff
  // at most, so a file holds at most 65536 bytes.
  Bytes huge(65537, 0);
  struct Case {
    const char* what;
    Bytes bytes;
    // Where the fault is reported. A wrong offset is blamed on the first byte of its header field,
    // even when the low byte was changed: part C's field is at 4, though byte 5 is spoilt. A file
    // of the wrong overall size gives its length or the limit.
    std::size_t offset;
    std::string message;
  };
  // The minimum of 46 is a 24-byte header, an empty title's NUL, ten end-of-part records and the
  // voice table byte. In "title terminator" the NUL at 27 is gone, and the next zero is the second
  // byte of part A's end record at 33, hence 0x0021. In "end of part lost" byte 32 turns into a
  // rest, so part A runs up to part B at 34 without an end.
  const Case cases[] = {
      {"empty", {}, 0, "the file is empty"},
      {"short", Bytes(45, 0), 45, "the file ends after 45 bytes, but a song file has at least 46"},
      {"huge", huge, 65536,
       "the file goes on past the 65536 bytes that a song file's header can describe"},
      {"reserved", with(20, 1), 20, "the reserved byte is 1, not 0"},
      {"truncated", Bytes(good.begin(), good.end() - 1), 22,
       "the header puts the voice table at 0x0034, but the file's last byte is at 0x0033"},
      {"longer", longer, 22,
       "the header puts the voice table at 0x0034, but the file's last byte is at 0x0035"},
      {"line feed in title", with(25, '\n'), 25,
       "the title holds a line feed, which no source's first line can"},
      {"ctrl-z in title", with(24, 0x1a), 24,
       "the title holds a Ctrl-Z, which no source's first line can"},
      {"title terminator", with(27, 'd'), 0,
       "the header puts part A at 0x001c, but the title's terminator is at 0x0021"},
      {"part A moved", with(1, 0x1e), 0,
       "the header puts part A at 0x001e, but the title's terminator is at 0x001b"},
      {"part C past the file", with(5, 0x40), 4,
       "the header puts part C at 0x0040, where no end-of-part record fits before the voice "
       "table at 0x0034"},
      {"part J on the voice table", with(19, 0x34), 18,
       "the header puts part J at 0x0034, where no end-of-part record fits before the voice "
       "table at 0x0034"},
      {"part B moved", with(3, 0x24), 2,
       "the header puts part B at 0x0024, but part A ends at 0x0022"},
      {"end of part lost", with(32, 0x80), 34, "part A has no end-of-part record"},
      {"part J runs on", with(50, 0x80), 52, "part J has no end-of-part record"},
      {"no event code", with(28, 0), 28, "event code 0 is none that zqdc writes"},
      {"note code 98", with(28, 98), 28, "event code 98 is none that zqdc writes"},
      {"code 241", with(28, 241), 28, "event code 241 is none that zqdc writes"},
      {"odd volume", with(31, 7), 31, "volume parameter 7 is none that 'v' writes (6 to 36, even)"},
      {"volume 38", with(31, 38), 31,
       "volume parameter 38 is none that 'v' writes (6 to 36, even)"},
      {"pan", with(31, 1), 31, "pan parameter 1 is none that 'p' writes (0, 64, 128 or 192)"},
      {"switch", with(31, 2), 31, "switch parameter 2 is none that '*' writes (0 or 1)"},
      {"pitch bend", with(31, 100), 31, "pitch bend 100 is more than the 99 that '!' writes"},
      {"pitch bend down", with(31, 100), 31, "pitch bend 100 is more than the 99 that '!-' writes"},
      {"marker", with(31, 1), 31, "the second byte of a marker record is 1, not 0"},
      {"end of part", with(33, 1), 33, "the second byte of an end-of-part record is 1, not 0"},
      {"voice table", with(52, 1), 52, "the voice table byte is 1, not 0"},
  };
  // the parameter cases need the code that goes with them at offset 30
  const std::pair<const char*, std::uint8_t> codes[] = {{"pan", 248},
                                                        {"switch", 245},
                                                        {"pitch bend", 246},
                                                        {"pitch bend down", 242},
                                                        {"marker", 244}};
  // Taken by value because the loop below may patch the bytes, and the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    // Offset 30 holds the code of v0, so a bad parameter at 31 would otherwise be judged as a
    // volume. Cases not named in codes keep that code.
    for (auto [what, code] : codes)
      if (std::string_view(c.what) == what) c.bytes[30] = code;
    ReadResult result = read(c.bytes);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.fault.offset, c.offset);
    EXPECT_EQ(result.fault.message, c.message);
  }
}

// Found by fuzzing: a title with no terminator inside the file, and part A's
// offset just past the end. The fault names the header field, inside the file.
TEST(SongReader, NamesAPlaceInsideTheFile) {
  // The voice table offset 0x5f is the last of the 96 bytes, so the file's length agrees with its
  // header. A title search that ran to the end would stop at 0x60, and part A at 0x61 would seem
  // to follow it; the expected fault is therefore the one about part A's range.
  const Bytes file = {
      0x00, 0x61, 0x00, 0x39, 0x00, 0x3d, 0x00, 0x41, 0x00, 0x45, 0x00, 0x49, 0x00, 0x4d,
      0x00, 0x51, 0x00, 0x55, 0x00, 0x59, 0x00, 0xa0, 0x00, 0x5f, 0x49, 0x91, 0x92, 0x43,
      0x0c, 0x48, 0x18, 0x44, 0x18, 0x46, 0x97, 0x49, 0x14, 0x46, 0x0c, 0x44, 0x18, 0x41,
      0xe7, 0x03, 0xff, 0xff, 0x05, 0xf4, 0xff, 0x06, 0x1e, 0x0c, 0x80, 0x0c, 0x1e, 0x0c,
      0x80, 0x0c, 0x19, 0x0c, 0x80, 0x0c, 0x19, 0x80, 0x0c, 0x22, 0x0c, 0x80, 0x0c, 0x22,
      0x0c, 0x80, 0x0c, 0x1d, 0x0c, 0x80, 0x0c, 0x1d, 0x0c, 0x80, 0x0c, 0x1e, 0x0c, 0x80,
      0x0c, 0x1e, 0x0c, 0x80, 0x0c, 0x19, 0x0c, 0x80, 0x0c, 0x19, 0x0c, 0x80,
  };
  ReadResult result = read(file);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.fault.offset, 0u);
  EXPECT_EQ(result.fault.message,
            "the header puts part A at 0x0061, where no end-of-part record fits before the voice "
            "table at 0x005f");
}

// Every header byte but timer B is fixed by the rest of the file, so any
// other value there must be refused, wherever it points.
TEST(SongReader, RefusesEveryChangeToTheHeader) {
  const Bytes good = compile("abc\n120\nA c v0\nJ r\n").song;
  ASSERT_TRUE(read(good).ok);
  for (std::size_t offset = 0; offset < 24; ++offset) {
    // Byte 21 is timer B, where another value still makes a valid song.
    if (offset == 21) continue;
    // The values mix offsets before, inside and beyond the parts. 0x35 is one byte short of the
    // voice table at 0x36, too close for a two-byte end record.
    for (std::uint8_t byte : Bytes{0x00, 0x01, 0x1c, 0x35, 0x7f, 0xfe, 0xff}) {
      // Writing the value already there, such as 0x1c at offset 1, would leave the file good and
      // the read would rightly succeed.
      if (good[offset] == byte) continue;
      Bytes spoilt = good;
      spoilt[offset] = byte;
      // int{byte} prints a number; a std::uint8_t would be streamed as a character.
      EXPECT_FALSE(read(spoilt).ok) << "byte " << offset << " set to " << int{byte};
    }
  }
}

TEST(SongListing, ListsTheHeaderThenEveryRecord) {
  // The quotes in the title must come out escaped. In part A, o5 and l16. write no record, which
  // leaves six; r%7 gives ticks directly, and 7 ticks get no note length in brackets, while 12 are
  // shown as (8).
  Outcome outcome = compile(
      "Tune \"1\"\n200\nA t120 o5 c+8 r%7 @3 v12 p2 l16.\nB [ !-5 !9 *1 V0 L #7 &4 ]3\nD r\n");
  ASSERT_TRUE(outcome.ok);
  ReadResult result = read(outcome.song);
  ASSERT_TRUE(result.ok) << result.fault.message;
  std::string listing = list_song(result.song);
  std::string expected =
      "title   \"Tune \\\"1\\\"\"\n"
      "timer B 200\n"
      "part A  0x0021, 6 records\n"
      "part B  0x002f, 9 records\n"
      "part C  0x0043, 0 records\n"
      "part D  0x0045, 1 record\n";
  EXPECT_EQ(listing.substr(0, expected.size()), expected);
  std::string part_a =
      "part A\n"
      "  0021  fc 78  tempo      t120\n"
      "  0023  3e 0c  note       o5 c+ 12 ticks (8)\n"
      "  0025  80 07  rest       7 ticks\n"
      "  0027  ff 03  voice      @3\n"
      "  0029  f7 0c  volume     v12\n"
      "  002b  f8 80  pan        p2\n"
      "  002d  fe 00  end of part\n"
      "\n"
      "part B\n"
      "  002f  fb 00  loop start [\n"
      "  0031  f2 05  bend down  !-5\n"
      "  0033  f6 09  bend up    !9\n"
      "  0035  f5 01  switch     *1\n"
      "  0037  f3 00  switch     V0\n"
      "  0039  f4 00  marker     L\n"
      "  003b  fd 07  value      #7\n"
      "  003d  f9 18  tie        24 ticks (4)\n"
      "  003f  fa 03  loop end   ]3\n"
      "  0041  fe 00  end of part\n";
  // Searched for as one block, so the order of the records and the blank line between the two
  // parts are checked too.
  EXPECT_NE(listing.find(part_a), std::string::npos) << listing;
  EXPECT_TRUE(listing.ends_with("part J\n  0053  fe 00  end of part\n")) << listing;
}

TEST(SongListing, NamesNotesAsMmlWritesThem) {
  struct Case {
    std::uint8_t code;
    int octave;
    std::string_view name;
  };
  // Codes count semitones from 1, twelve to an octave: 49 is 4 * 12 + 1, the c of octave 4. 97
  // would be the c of an octave 8, but octaves stop at 7, so it's named b+ there. It's the highest
  // note code, as 98 is refused above.
  const Case cases[] = {{1, 0, "c"},  {2, 0, "c+"}, {12, 0, "b"}, {13, 1, "c"},
                        {49, 4, "c"}, {96, 7, "b"}, {97, 7, "b+"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.code});
    mml::NoteName name = mml::note_name(c.code);
    EXPECT_EQ(name.octave, c.octave);
    EXPECT_EQ(name.name, c.name);
  }
}

}  // namespace
}  // namespace zqd::test
