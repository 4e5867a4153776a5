// The warnings: the likely mistakes that the language forgives silently.
// One table names each, says which runs give it and what it catches; the
// compile, zqdc's options and --help, and the documents all follow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>

namespace zqd {

enum class Warning : std::uint8_t {
  column_two,
  swallowed,
  surplus_digit,
  wrapped,
  no_length,
  length_reads_on,
  unmatched_loop,
  silent_pan,
  every_part_octave,
  part_length,
  ignored_line,
  switch_digit,
};

struct WarningInfo {
  Warning warning;
  std::string_view name;  // in -WNAME, and the code of its diagnostics
  bool in_all;            // -Wall turns it on
  bool by_default;        // a plain run gives it
  std::string_view description;
};

// In the order of the enum, which is the order --help and the documents list them in.
inline constexpr WarningInfo warning_table[] = {
    {Warning::column_two, "column-two", true, false,
     "a command in column 2 of a part line, which is never compiled (Acde)"},
    {Warning::swallowed, "swallowed", true, false, "'o' taking a command as its digit (oc, o>)"},
    {Warning::surplus_digit, "surplus-digit", true, false,
     "digits passed over after a command (c64, t1234, o10, !123)"},
    {Warning::wrapped, "wrapped", true, false,
     "a number kept modulo 256 or capped (%300, t300, v16, p7, o9, timer B 300)"},
    {Warning::no_length, "no-length", true, false,
     "'l' with no length it knows (l5, l., l at the end of a line)"},
    {Warning::length_reads_on, "length-reads-on", true, false,
     "'l' whose digits read on into a second length (l48 sets 12)"},
    {Warning::unmatched_loop, "unmatched-loop", true, false,
     "a '[' never closed or a ']' with no '[' in a part"},
    {Warning::silent_pan, "silent-pan", true, false,
     "'p0', which silences the part as the preview takes it"},
    {Warning::every_part_octave, "every-part-octave", true, false,
     "'>' or '<' on a line for every part, which builds up part by part"},
    {Warning::part_length, "part-length", true, false,
     "parts with notes whose lengths differ, loops unrolled"},
    {Warning::ignored_line, "ignored-line", true, false,
     "a line that starts with a capital K to Z (not L or V): a comment"},
    {Warning::switch_digit, "switch-digit", true, true, "'*' or 'V' without a digit (*x)"},
};

inline constexpr std::size_t warning_count = std::size(warning_table);

constexpr bool table_follows_enum() {
  for (std::size_t i = 0; i < warning_count; ++i)
    if (static_cast<std::size_t>(warning_table[i].warning) != i) return false;
  return warning_count == static_cast<std::size_t>(Warning::switch_digit) + 1;
}
static_assert(table_follows_enum(), "a warning's row stands at its enum's place");

constexpr const WarningInfo& warning_info(Warning warning) {
  return warning_table[static_cast<std::size_t>(warning)];
}

constexpr std::optional<Warning> find_warning(std::string_view name) {
  for (const WarningInfo& info : warning_table)
    if (info.name == name) return info.warning;
  return std::nullopt;
}

// Which warnings to look for.
class WarningSet {
 public:
  constexpr WarningSet() = default;
  constexpr WarningSet(std::initializer_list<Warning> warnings) {
    for (Warning warning : warnings) insert(warning);
  }
  // what a plain run gives, and what -Wall turns on
  static constexpr WarningSet defaults() { return from_table(&WarningInfo::by_default); }
  static constexpr WarningSet all() { return from_table(&WarningInfo::in_all); }

  constexpr bool contains(Warning warning) const { return bits_ & bit(warning); }
  constexpr void insert(Warning warning) { bits_ |= bit(warning); }
  constexpr void erase(Warning warning) { bits_ &= ~bit(warning); }
  constexpr void insert(WarningSet other) { bits_ |= other.bits_; }
  // whether this holds any warning that `other` does not
  constexpr bool goes_beyond(WarningSet other) const { return (bits_ & ~other.bits_) != 0; }
  constexpr bool operator==(const WarningSet&) const = default;

 private:
  static constexpr std::uint32_t bit(Warning warning) {
    return std::uint32_t{1} << static_cast<unsigned>(warning);
  }
  static constexpr WarningSet from_table(bool WarningInfo::*given) {
    WarningSet set;
    for (const WarningInfo& info : warning_table)
      if (info.*given) set.insert(info.warning);
    return set;
  }

  std::uint32_t bits_ = 0;
};

static_assert(warning_count <= 32, "a WarningSet holds 32 warnings");

}  // namespace zqd
