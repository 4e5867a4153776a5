/*
 * Keeps a bounded heap of diagnostics for each code while counting all that come, then merges the
 * heaps into one list ordered by position. Entries may arrive in any order, as a full heap gives
 * up its latest position for an earlier one. Taking the list empties the heaps and counts.
 */
#include "text/kept_diagnostics.hpp"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace zqd::text {

bool KeptDiagnostics::before(const Entry& a, const Entry& b) {
  return std::tie(a.line, a.column, a.order) < std::tie(b.line, b.column, b.order);
}

// The reference holds only until the next new code, which may move the vector's elements.
KeptDiagnostics::Code& KeptDiagnostics::code(const std::string& name) {
  for (Code& code : codes_)
    if (code.code == name) return code;
  return codes_.emplace_back(Code{name, 0, {}});
}

void KeptDiagnostics::add(Diagnostic diagnostic) {
  Code& kept = code(diagnostic.code);
  ++kept.count;
  // The position is copied here because the diagnostic is moved from further down.
  Entry entry{diagnostic.line, diagnostic.first_column, added_++, {}};
  // the most plus the first left out, which marks where the count is said
  if (kept.heap.size() > most_) {
    // The front is the latest position kept; a newcomer at or after it is dropped, though already
    // counted.
    if (!before(entry, kept.heap.front())) return;
    std::pop_heap(kept.heap.begin(), kept.heap.end(), before);
    kept.heap.pop_back();
  }
  entry.diagnostic = std::move(diagnostic);
  kept.heap.push_back(std::move(entry));
  std::push_heap(kept.heap.begin(), kept.heap.end(), before);
}

std::vector<Diagnostic> KeptDiagnostics::take() {
  std::vector<Entry> all;
  for (Code& code : codes_) {
    std::sort_heap(code.heap.begin(), code.heap.end(), before);
    if (code.count > most_) {
      // With a most of 100 and a count of 105, the heap holds 101 and the last becomes "and 5 more
      // like this", speaking for itself and the 4 dropped.
      code.heap.back().diagnostic.message =
          "and " + with_thousands(code.count - most_) + " more like this";
    }
    std::move(code.heap.begin(), code.heap.end(), std::back_inserter(all));
  }
  codes_.clear();
  std::sort(all.begin(), all.end(), before);
  std::vector<Diagnostic> out;
  out.reserve(all.size());
  for (Entry& entry : all) out.push_back(std::move(entry.diagnostic));
  return out;
}

std::string with_thousands(std::size_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // For 1999900, commas go in where 6 and 3 digits remain: 1,999,900.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace zqd::text
