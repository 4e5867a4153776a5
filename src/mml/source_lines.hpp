// The source's lines sorted out once, before the first pass.
//
// Which pass compiles a line depends only on its first character: a part
// letter gives the line to that part alone, any other command character to
// every part, and anything else makes it a comment. So the source is swept
// once, comments are dropped as they are met, and each pass visits only its
// own lines and the lines for every part, in source order.
//
// A kept line costs a byte or two: each list holds, for each of its lines,
// the distance from the line before it in the same list, as a variable-length
// number whose lowest bit says whether the line must be decoded (it holds a
// CR, or it is the last line and has no line end behind it). Every other line
// is compiled where it lies in the source: it already ends at a LF, a NUL or
// the Ctrl-Z, which the interpreter takes as the end of the line. Line
// numbers are counted only when a message or an observer asks for one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/source_text.hpp"
#include "zqd/compile_observer.hpp"
#include "zqd/events.hpp"

namespace zqd::mml {

// Which passes compile a line, by its first character.
enum class Owner : std::uint8_t { comment, every_part, part_a /* part_a + k for part k */ };

struct SourceLine {
  const char* text;          // ends at its first LF, NUL or Ctrl-Z
  const char* readable_end;  // how far the bytes from `text` on may be read
  std::size_t offset;        // where the line begins in the raw source
  bool every_part;
};

class SourceLines {
 public:
  // `raw` must outlive this: lines are compiled where they lie in it. `owner`
  // tells what a line's first character makes it.
  // An observer is told of the title, timer B and comment lines.
  SourceLines(std::string_view raw, const std::array<Owner, 256>& owner,
              CompileObserver* observer = nullptr);

  const std::string& title() const { return title_; }
  const std::string& timer_b_line() const { return timer_b_line_; }

  // Calls `visit` with each line that the pass of `part` compiles, in order.
  template <typename Visit>
  void for_each_line(std::size_t part, Visit&& visit) const {
    ListWalk own(own_[part]), every(every_part_);
    while (!own.done() || !every.done()) {
      bool take_own = every.done() || (!own.done() && own.offset < every.offset);
      ListWalk& from = take_own ? own : every;
      const char* text = line_text(from);
      visit(SourceLine{text, from.decode ? text + scratch_.size() + 1 : raw_.data() + raw_.size(),
                       from.offset, !take_own});
      from.step();
    }
  }

  // Calls `visit` with the line number of each comment line that starts with
  // a capital K to Z other than L and V, which looks like a part letter but
  // is none, in order: one at a time, since a source may hold millions.
  template <typename Visit>
  void for_each_capital_comment_line(Visit&& visit) const {
    for (ListWalk line(capital_comments_); !line.done(); line.step())
      visit(line_number(line.offset));
  }

  // The 1-based line number of the line that begins at `offset`.
  std::size_t line_number(std::size_t offset) const;

 private:
  // Walks one list of lines, entry by entry.
  struct ListWalk {
    explicit ListWalk(const std::vector<std::uint8_t>& list)
        : at(list.data()), end(list.data() + list.size()) {
      step();
    }
    bool done() const { return finished; }
    void step() {
      if (at == end) {
        finished = true;
        return;
      }
      std::size_t entry = 0;
      for (int shift = 0;; shift += 7) {
        std::uint8_t byte = *at++;
        entry |= std::size_t{byte & 0x7fu} << shift;
        if (byte < 0x80) break;
      }
      offset += entry >> 1;
      decode = entry & 1;
    }
    const std::uint8_t* at;
    const std::uint8_t* end;
    std::size_t offset = 0;
    bool decode = false;
    bool finished = false;
  };

  void keep(std::vector<std::uint8_t>& list, std::size_t& last, std::size_t offset, bool decode);
  const char* line_text(const ListWalk& line) const {
    return line.decode ? decode_into_scratch(line.offset) : raw_.data() + line.offset;
  }
  const char* decode_into_scratch(std::size_t offset) const;
  const char* raw_line_stop(std::size_t offset) const;

  std::string_view raw_;
  std::size_t text_size_ = 0;  // up to the first Ctrl-Z
  std::string title_;
  std::string timer_b_line_;
  std::array<std::vector<std::uint8_t>, part_count> own_;
  std::vector<std::uint8_t> every_part_;
  std::array<std::size_t, part_count> own_last_{};
  std::size_t every_part_last_ = 0;
  std::vector<std::uint8_t> capital_comments_;  // kept as the lines are, never decoded
  std::size_t capital_comments_last_ = 0;
  // the decoded line handed out last, with a NUL behind it
  mutable std::string scratch_;
  // where the last line count ended, so that counts go on from there
  mutable std::size_t counted_offset_ = 0;
  mutable std::size_t counted_lines_ = 1;
};

}  // namespace zqd::mml
