// A compile's diagnostics, bounded as they come: of each code only the first
// few by position are kept, and the rest are counted, so that a source with
// millions of warnings costs no more memory than one with a hundred.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "zqd/diagnostic.hpp"

namespace zqd::text {

class KeptDiagnostics {
 public:
  explicit KeptDiagnostics(std::size_t most_of_each_code) : most_(most_of_each_code) {}

  void add(Diagnostic diagnostic);

  // By line, then first column, ties in the order they came. A code with
  // more than the most has one more, at the first left out, counting the rest.
  std::vector<Diagnostic> take();

 private:
  struct Entry {
    std::size_t line, column, order;
    Diagnostic diagnostic;
  };
  // the smallest positions of one code so far, one more than the most, as a max-heap
  struct Code {
    std::string code;
    std::size_t count = 0;
    std::vector<Entry> heap;
  };
  static bool before(const Entry& a, const Entry& b);
  Code& code(const std::string& name);

  std::size_t most_;
  std::size_t added_ = 0;
  std::vector<Code> codes_;  // a handful: a list is quicker than a map
};

// "1,999,900"
std::string with_thousands(std::size_t n);

}  // namespace zqd::text
