/*
 * Checks how one argument becomes two names: leading spaces come off, the source gets .mml unless
 * it ends that way, and the song adds .zqd to whatever is left.
 */
#include <gtest/gtest.h>

#include "zqdc/file_names.hpp"

namespace zqdc {
namespace {

TEST(FileNames, FormsTheSourceAndSongNames) {
  struct Case {
    std::string argument;
    std::string source;
    std::string song;
  };
  // Only the ending counts: .mml alone already has it and stays, while mml lacks the dot and
  // becomes mml.mml.
  const Case cases[] = {
      {"song", "song.mml", "song.zqd"},
      {"song.mml", "song.mml", "song.mml.zqd"},      // the song file is always the argument + .zqd
      {"SONG.MML", "SONG.MML.mml", "SONG.MML.zqd"},  // the .mml test is case-sensitive
      {"  song", "song.mml", "song.zqd"},
      {"\tsong", "\tsong.mml", "\tsong.zqd"},  // only spaces come off
      {"dir/a b", "dir/a b.mml", "dir/a b.zqd"},
      {".mml", ".mml", ".mml.zqd"},
      {"mml", "mml.mml", "mml.zqd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    auto names = file_names(c.argument);
    // The names are dereferenced below, so an empty result must end the test here.
    ASSERT_TRUE(names);
    EXPECT_EQ(names->source, c.source);
    EXPECT_EQ(names->song, c.song);
  }
}

TEST(FileNames, NothingLeftMeansNoInputFile) {
  EXPECT_FALSE(file_names(""));
  EXPECT_FALSE(file_names("   "));
}

TEST(FileNames, HasNoLengthLimit) {
  std::string long_name(5000, 'x');
  auto names = file_names(long_name);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->source, long_name + ".mml");
}

}  // namespace
}  // namespace zqdc
