// Which source span wrote each record of a song file: an observer of the
// compile that keeps, for every record written, the line and columns of its
// command. Tooltips, click-to-source and highlighting while playing use it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "zqd/compile_observer.hpp"

namespace zqd {

struct SourceSpan {
  std::size_t line;
  std::size_t first_column;
  std::size_t last_column;
};

class SourceMap : public CompileObserver {
 public:
  void command(const CompiledCommand& command) override {
    if (!command.wrote_record) return;
    std::size_t slot = command.record_offset / 2;
    if (slot >= spans_.size()) spans_.resize(slot + 1);
    spans_[slot] = SourceSpan{command.line, command.first_column, command.last_column};
  }

  // The span that wrote the record at `offset`, if a compile watched did.
  std::optional<SourceSpan> at(std::size_t offset) const {
    std::size_t slot = offset / 2;
    if (slot >= spans_.size()) return std::nullopt;
    return spans_[slot];
  }

 private:
  // records lie two bytes apart, so half an offset is a slot of its own
  std::vector<std::optional<SourceSpan>> spans_;
};

}  // namespace zqd
