// The vocabulary's argument patterns (zqd::ArgumentGrammar::pattern), parsed:
// the grammar generator writes them out for each editor's regular
// expressions, and the editors' tests draw arguments from them.
#pragma once

#include <bitset>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zqd::editors {

// The regular expressions the grammars are written in.
enum class Dialect { oniguruma, vim };

// A set of bytes, written as a bracket expression.
struct CharSet {
  std::bitset<256> bits;

  static CharSet of(std::string_view characters) {
    CharSet set;
    for (char c : characters) set.bits.set(static_cast<unsigned char>(c));
    return set;
  }
  static CharSet range(unsigned char first, unsigned char last) {
    CharSet set;
    for (unsigned c = first; c <= last; ++c) set.bits.set(c);
    return set;
  }
  CharSet operator|(const CharSet& other) const { return {bits | other.bits}; }
  CharSet operator&(const CharSet& other) const { return {bits & other.bits}; }
  CharSet operator-(const CharSet& other) const { return {bits & ~other.bits}; }
  bool has(unsigned char c) const { return bits.test(c); }
  bool empty() const { return bits.none(); }

  std::string bracket(Dialect dialect) const {
    bool negated = bits.count() > 128;  // the bytes past ASCII only ever come in a complement
    std::bitset<256> listed = negated ? ~bits : bits;
    std::string out = negated ? "[^" : "[";
    for (unsigned c = 0; c < 256; ++c) {
      if (!listed.test(c)) continue;
      unsigned last = c;
      while (last + 1 < 256 && listed.test(last + 1)) ++last;
      out += member(c, dialect);
      if (last >= c + 2) {
        out += '-';
        out += member(last, dialect);
        c = last;
      }
    }
    return out + "]";
  }

 private:
  static std::string member(unsigned c, Dialect dialect) {
    // Oniguruma nests a '[' in brackets; Vim takes "\[" there as two characters
    bool special = c == ']' || c == '\\' || c == '^' || c == '-' ||
                   (c == '[' && dialect == Dialect::oniguruma);
    if (special) return std::string{'\\', static_cast<char>(c)};
    if (c == '\t') return "\\t";
    if (c == '\r') return "\\r";
    // '/' ends a pattern in a Vim syntax command
    if (c < 0x20 || c >= 0x7f || c == '/') {
      const char* hex = "0123456789abcdef";
      return std::string{'\\', 'x', hex[c >> 4], hex[c & 15]};
    }
    return std::string(1, static_cast<char>(c));
  }
};

// One atom of a pattern with how often it repeats: a literal character, a
// bracket expression, any character, or a group of alternatives.
struct Piece {
  enum class Kind { literal, set, any, group } kind;
  CharSet set;                                   // literal and set: what it matches
  std::vector<std::vector<Piece>> alternatives;  // group
  int min = 1;
  int max = 1;
};

using Sequence = std::vector<Piece>;
using Alternatives = std::vector<Sequence>;

// Parses the syntax the vocabulary writes its patterns in: literals, '\'
// escapes, [...] with ranges, '.', '?', {m,n}, (?:...) and '|'.
class PatternParser {
 public:
  explicit PatternParser(std::string_view pattern) : text_(pattern) {}

  Alternatives parse() {
    Alternatives result = alternatives();
    if (at_ != text_.size()) fail("unexpected ')'");
    return result;
  }

 private:
  Alternatives alternatives() {
    Alternatives result{sequence()};
    while (at_ < text_.size() && text_[at_] == '|') {
      ++at_;
      result.push_back(sequence());
    }
    return result;
  }

  Sequence sequence() {
    Sequence result;
    while (at_ < text_.size() && text_[at_] != '|' && text_[at_] != ')') {
      Piece piece = atom();
      quantifier(piece);
      result.push_back(std::move(piece));
    }
    return result;
  }

  Piece atom() {
    char c = text_[at_++];
    switch (c) {
      case '(':
        if (text_.substr(at_, 2) != "?:") fail("only (?:...) groups");
        at_ += 2;
        {
          Piece group{Piece::Kind::group, {}, alternatives(), 1, 1};
          expect(')');
          return group;
        }
      case '[': return {Piece::Kind::set, bracket(), {}, 1, 1};
      case '.': return {Piece::Kind::any, {}, {}, 1, 1};
      case '\\': return {Piece::Kind::literal, CharSet::of(std::string(1, next())), {}, 1, 1};
      case '?':
      case '*':
      case '+':
      case '{':
      case ']':
      case '^':
      case '$': fail(std::string("'") + c + "' out of place");
    }
    return {Piece::Kind::literal, CharSet::of(std::string(1, c)), {}, 1, 1};
  }

  CharSet bracket() {
    CharSet set;
    if (at_ < text_.size() && text_[at_] == '^') fail("no negated brackets");
    while (at_ < text_.size() && text_[at_] != ']') {
      unsigned char first = member();
      if (at_ + 1 < text_.size() && text_[at_] == '-' && text_[at_ + 1] != ']') {
        ++at_;
        set = set | CharSet::range(first, member());
      } else {
        set.bits.set(first);
      }
    }
    expect(']');
    return set;
  }

  unsigned char member() {
    char c = next();
    return static_cast<unsigned char>(c == '\\' ? next() : c);
  }

  void quantifier(Piece& piece) {
    if (at_ >= text_.size()) return;
    if (text_[at_] == '?') {
      ++at_;
      piece.min = 0;
    } else if (text_[at_] == '{') {
      ++at_;
      piece.min = piece.max = number();
      if (text_[at_] == ',') {
        ++at_;
        piece.max = number();
      }
      expect('}');
    }
  }

  int number() {
    int value = 0;
    if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') fail("a count");
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
      value = value * 10 + (text_[at_++] - '0');
    return value;
  }

  char next() {
    if (at_ >= text_.size()) fail("the pattern ends early");
    return text_[at_++];
  }

  void expect(char c) {
    if (next() != c) fail(std::string("'") + c + "' expected");
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw std::invalid_argument("argument pattern \"" + std::string(text_) + "\" at " +
                                std::to_string(at_) + ": " + what);
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

inline Alternatives parse_pattern(std::string_view pattern) {
  return PatternParser(pattern).parse();
}

}  // namespace zqd::editors
