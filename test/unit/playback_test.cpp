// The playback model under the preview's assumptions, case by case.
#include <gtest/gtest.h>

#include "support.hpp"
#include "zqd/playback.hpp"

namespace zqd::test {
namespace {

Timeline played(const std::string& mml, PlaybackOptions options = {}) {
  Outcome outcome = compile(source_of(mml));
  EXPECT_TRUE(outcome.ok) << mml;
  ReadResult read = read_song(outcome.song);
  EXPECT_TRUE(read.ok);
  return play(read.song, options);
}

struct Heard {
  std::size_t part;
  int key;
  std::uint64_t start, length;
  bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& h, std::ostream* out) {
  *out << "part " << h.part << " key " << h.key << " at " << h.start << " for " << h.length;
}

std::vector<Heard> heard(const Timeline& timeline) {
  std::vector<Heard> notes;
  for (const PlayedNote& note : timeline.notes)
    notes.push_back({note.part, note.key, note.start, note.length});
  return notes;
}

TEST(Playback, NotesInTime) {
  struct Case {
    std::string mml;
    std::vector<Heard> notes;
  };
  const Case cases[] = {
      {"A o4 a", {{0, 69, 0, 24}}},                        // o4 a is key 69
      {"A c8 r4 d", {{0, 60, 0, 12}, {0, 62, 36, 24}}},    // a rest takes time
      {"A c & &8 d", {{0, 60, 0, 60}, {0, 62, 60, 24}}},   // ties extend the note
      {"A r & c", {{0, 60, 48, 24}}},                      // or the rest
      {"A & c", {{0, 60, 24, 24}}},                        // a tie with nothing before it waits
      {"A c%0 d", {{0, 62, 0, 24}}},                       // no length, no time, no sound
      {"A c%0 & d", {{0, 60, 0, 24}, {0, 62, 24, 24}}},    // a tie sounds it for its length
      {"A d4 c%0 &4", {{0, 62, 0, 24}, {0, 60, 24, 24}}},  // and leaves the note before it be
      {"A [c]3", {{0, 60, 0, 24}, {0, 60, 24, 24}, {0, 60, 48, 24}}},
      {"A [[c]2 d]2",
       {{0, 60, 0, 24},
        {0, 60, 24, 24},
        {0, 62, 48, 24},
        {0, 60, 72, 24},
        {0, 60, 96, 24},
        {0, 62, 120, 24}}},
      {"A [c]1 d", {{0, 60, 0, 24}, {0, 62, 24, 24}}},
      {"A c] d", {{0, 60, 0, 24}, {0, 62, 24, 24}}},    // a ']' with no '[' is ignored
      {"A [c d", {{0, 60, 0, 24}, {0, 62, 24, 24}}},    // a '[' never closed too
      {"A [c]0 d", {{0, 60, 0, 24}, {0, 60, 24, 24}}},  // for ever: twice, then the part ends
      {"A c\nB d", {{0, 60, 0, 24}, {1, 62, 0, 24}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mml);
    EXPECT_EQ(heard(played(c.mml)), c.notes);
  }
}

TEST(Playback, SaysWhenALoopRepeatsForEver) {
  Timeline timeline = played("B [c]0");
  ASSERT_EQ(timeline.notices.size(), 1u);
  EXPECT_EQ(timeline.notices[0],
            "part B: ']0' repeats for ever; the preview plays its body twice, then ends the part");
  EXPECT_EQ(timeline.part_end[1], 48u);
}

TEST(Playback, ATempoChangeInOnePartIsHeardInAll) {
  // header 200; part B changes to 228 at tick 48, part A to 100 at 96
  Timeline timeline = played("A c1 t100 c\nB c2 t228 c2");
  ASSERT_EQ(timeline.tempo.size(), 3u);
  EXPECT_EQ(timeline.tempo[0].timer_b, 100);  // the header of source_of
  EXPECT_EQ(timeline.tempo[1].tick, 48u);
  EXPECT_EQ(timeline.tempo[1].timer_b, 228);
  EXPECT_EQ(timeline.tempo[2].tick, 96u);
  EXPECT_EQ(timeline.tempo[2].timer_b, 100);
  // part A's whole note spans both tempos
  double expected = 48 * tick_seconds(100) + 48 * tick_seconds(228);
  EXPECT_NEAR(seconds_at(timeline, 96), expected, 1e-9);
  EXPECT_NEAR(seconds_at(timeline, 120), expected + 24 * tick_seconds(100), 1e-9);
}

TEST(Playback, TimerB200IsAbout155BeatsAMinute) {
  EXPECT_NEAR(tick_seconds(200), 0.016154, 1e-6);
  EXPECT_NEAR(60 / (24 * tick_seconds(200)), 154.8, 0.1);
}

TEST(Playback, LoopsTheSectionAfterTheMarker) {
  Timeline once = played("A c L d e");
  EXPECT_EQ(once.end, 72u);
  EXPECT_EQ(once.loop_point[0], 24u);
  EXPECT_EQ(once.fade_from, once.end);  // no fade without --loops
  Timeline twice_more = played("A c L d e\nB f", {.loops = 2});
  EXPECT_EQ(heard(twice_more), (std::vector<Heard>{{0, 60, 0, 24},
                                                   {0, 62, 24, 24},
                                                   {0, 64, 48, 24},
                                                   {0, 62, 72, 24},
                                                   {0, 64, 96, 24},
                                                   {0, 62, 120, 24},
                                                   {0, 64, 144, 24},
                                                   {1, 65, 0, 24}}));  // no L: B plays once
  EXPECT_EQ(twice_more.end, 168u);
  EXPECT_LT(twice_more.fade_from, twice_more.end);
}

TEST(Playback, CapsWhatOneRenderExpands) {
  // 255 * 255 * 255 notes would be 16 million
  Timeline timeline = played("A [[[c]255]255]255", {.max_events = 100000});
  EXPECT_TRUE(timeline.capped);
  EXPECT_LE(timeline.notes.size(), 100000u);
  ASSERT_FALSE(timeline.notices.empty());
  EXPECT_NE(timeline.notices.back().find("cap"), std::string::npos);
  // an hour at most, whatever the events
  Timeline hour = played("A [[c1]255]255", {.max_seconds = 60});
  EXPECT_TRUE(hour.capped);
  EXPECT_LE(seconds_at(hour, hour.end), 61.0);
}

// The hour is an hour of music at the tempo as it plays, and a cap stops
// every part at one moment, which the notice names.
TEST(Playback, ACapStopsEveryPartAtOneMomentOfTheMusicAsPlayed) {
  struct Case {
    const char* what;
    std::string source;
    PlaybackOptions options;
    std::uint64_t end;  // where every part stops
    const char* moment;
  };
  const Case cases[] = {
      // t0 is the slowest tempo: 80 minutes of notes where the header's 255 is fastest
      {"the slow tempo that plays", "Slow\n255\nA t0 [c%255]255\n", {}, 48750, "bar 508, 60:00.0"},
      // a tempo after the hour does not make the hour longer than it plays
      {"a fast tempo after the hour", "T\n0\nA [[c1]255]255 t255\n", {}, 48750, "bar 508, 60:00.0"},
      // part A's events run out the cap within its first bar: part B's note
      // at tick 0 still sounds, for as long as A played
      {"the events of one part",
       "T\n255\nA [[[c%1]255]255]255\nB c1\n",
       {.max_events = 1000},
       497,
       "bar 6, 0:00.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome outcome = compile(c.source);
    ASSERT_TRUE(outcome.ok);
    Timeline timeline = play(read_song(outcome.song).song, c.options);
    EXPECT_TRUE(timeline.capped);
    ASSERT_FALSE(timeline.notices.empty());
    EXPECT_EQ(timeline.end, c.end);
    EXPECT_NE(timeline.notices.back().find(c.moment), std::string::npos) << timeline.notices.back();
    EXPECT_LE(seconds_at(timeline, timeline.end), 3600.000001);
    for (std::uint64_t end : timeline.part_end) EXPECT_LE(end, timeline.end);
    for (const PlayedNote& note : timeline.notes) EXPECT_LE(note.start + note.length, timeline.end);
    // notes part by part: a part B holds its note at tick 0
    if (c.source.find("B c1") != std::string::npos) {
      EXPECT_TRUE(timeline.notes.back().part == 1 && timeline.notes.back().start == 0);
    }
  }
}

TEST(Playback, ControlsKeepTheirDecodedValues) {
  Timeline timeline = played("A v0 p2 @300 !-5 *1 #7 L c");
  std::vector<std::pair<Event, int>> controls;
  for (const PlayedControl& c : timeline.controls) controls.emplace_back(c.event, c.value);
  EXPECT_EQ(controls, (std::vector<std::pair<Event, int>>{{Event::volume, 0},
                                                          {Event::pan, 2},
                                                          {Event::voice, 44},
                                                          {Event::bend_down, 5},
                                                          {Event::switch_star, 1},
                                                          {Event::value, 7},
                                                          {Event::marker, 0}}));
  EXPECT_EQ(attenuation_db(timeline.controls[0].parameter), 27.0);  // v0 is 36
}

}  // namespace
}  // namespace zqd::test
