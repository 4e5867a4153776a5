// The source's lines sorted out once, before the first pass.
//
// Which pass compiles a line depends only on its first character: a part
// letter gives the line to that part alone, any other command character to
// every part, and anything else makes it a comment. So the source is read
// once, comments are dropped as they are met, and each pass visits only its
// own lines and the every-part lines, in source order.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "songfile/song_file.hpp"

namespace zqd::mml {

struct MmlLine {
  std::size_t number;  // 1-based, in the source file
  std::string_view text;
};

class SourceLines {
 public:
  // `raw` must outlive this: lines are views into it wherever they can be.
  explicit SourceLines(std::string_view raw);

  std::string_view title() const { return title_; }
  std::string_view timer_b_line() const { return timer_b_line_; }

  // Calls `visit` with each line that the pass of `part` compiles, in order.
  template <typename Visit>
  void for_each_line(std::size_t part, Visit&& visit) const {
    auto own = own_[part].begin(), own_end = own_[part].end();
    auto every = every_part_.begin(), every_end = every_part_.end();
    while (own != own_end || every != every_end) {
      bool take_own = every == every_end || (own != own_end && own->number < every->number);
      const MmlLine& line = take_own ? *own++ : *every++;
      // a pass's lines lie far apart in a large source, long out of the cache
      if (own != own_end) __builtin_prefetch(own->text.data());
      visit(line);
    }
  }

 private:
  void keep(std::vector<MmlLine>& into, std::size_t number, std::string_view text, bool decoded);

  std::string title_;
  std::string timer_b_line_;
  std::array<std::vector<MmlLine>, songfile::part_count> own_;
  std::vector<MmlLine> every_part_;
  std::deque<std::string> decoded_;  // the lines that could not stay views
};

}  // namespace zqd::mml
