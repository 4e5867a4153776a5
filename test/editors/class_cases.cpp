// The sources the editors' grammars are tested on, each with the class that
// every byte of it must get: a table of tricky cases, then random sources
// drawn from the vocabulary's argument patterns. The classes are the core's
// (one letter a class, as test/support/token_classes.hpp writes them), with
// these where the core gives none:
//   - a Ctrl-Z and all after it, and a NUL and the rest of its line: comment;
//   - a CR the compiler drops: no class, as a blank;
//   - what an error stop left unread: its class in the same source with the
//     failing command taken out.
// Writes them as JSON, for the TextMate and the Vim test.
// usage: zqdc_class_cases [COUNT]
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "argument_pattern.hpp"
#include "support/token_classes.hpp"
#include "zqd/analysis.hpp"
#include "zqd/vocabulary.hpp"

namespace {

using namespace std::string_literals;

struct Case {
  std::string name;
  std::string source;
  std::string fault = {};                    // the command the compile stops at, with what it read
  std::string exception = {};                // the named difference this case shows, if any
  std::vector<std::string> grammars = {};    // for an exception: what the grammars give
  std::size_t fault_at = std::string::npos;  // where the fault starts; its first place if unset
};

std::string song(std::string_view mml) {
  return "Song\n200\n" + std::string(mml);
}

Case faulty(std::string name, std::string source, std::string fault) {
  return {std::move(name), std::move(source), std::move(fault)};
}

// A CR inside a line: the compiler drops it, and what follows moves up a
// column, next to what came before; the grammars leave it where it is.
Case cr_inside_line(std::string name, std::string source, std::vector<std::string> grammars) {
  return {std::move(name), std::move(source), "", "cr-inside-line", std::move(grammars)};
}

// The tricky cases: each shows one thing a grammar could get wrong.
std::vector<Case> tricky_cases() {
  return {
      // what a command takes after it, digit or not
      {"*c takes the c", song("A *c d *1\n")},
      {"Vc takes the c", song("A Vc d V0\n")},
      {"oc takes the c", song("A oc d o5 o o\n")},
      faulty("pc is an error", song("A c pc d\nB e\n"), "pc"),
      faulty("p takes a blank, an error", song("A c p d\n"), "p "),
      {"Lc is a marker and a note", song("A Lc d\n")},
      {"B and K mid-line are passed over", song("A Bc Kc Jc Ac\n")},
      {"arguments at the line's end", song("A c+\nA o\nA *\nA l\nA ]\nA V\n")},
      // column 2
      {"Acde: column 2 is never compiled", song("Acde\n")},
      {"column 2 holds anything", song("A\tc\nB;c\nC1c\nD%c\nE c\nF\nG \nHA c\n")},
      // lengths and numbers
      {"surplus digits", song("A c64 t1234 v123 o45 !-123 ]1234 @2555 #1000\n")},
      {"l looks ahead", song("A l48 c l4.8 c l36 c l1.26. c l48. c l4.% c l24 l5 l\n")},
      {"note lengths", song("A c+4. d-%30 e1.26. f32 g16. a8.. b3 r2. &8 & r\n")},
      {"pitch bends", song("A !-5 !12 !-99 !0\n")},
      {"what no command takes", song("A c , ; x 9 . + - % d M Z \v \f\n\fc d\n")},
      // line kinds
      {"A c", song("A c\n")},
      {"K to Z lines are comments, L and V are commands",
       song("K c d\nL c d\nM c\nV1 c\nZ c\nW c\n")},
      {"lower-case letters", song("a cde\nh c\nl4 c\nx c\nr c\n")},
      {"every-part lines", song("c>c\nt120 v12 c\n<<c\n[c]2\n#5 c\n")},
      {"comment lines", song("; a comment\n c d\n\tc d\n1 c\n\nK\n")},
      {"the title and timer B lines hold anything", "A c d\n t120 x \nA c\n"},
      {"empty title and timer B lines", "\n\nA c\n"},
      {"a source of one line", "A c"},
      {"non-ASCII text", "Café\n200\nA c é d\n; naïve\n"},
      // DOS text
      {"CR LF line ends", "Song\r\n200\r\nA c d\r\nB e\r\n; note\r\nA\r\n\r\no\r\n"},
      {"a Ctrl-Z ends the text", song("A c\x1a"
                                      "d e\nB c\n; x\n")},
      {"a Ctrl-Z in column 1", song("A c\n\x1a"
                                    "A c\n")},
      {"a Ctrl-Z in column 2", song("A\x1a"
                                    "c\n")},
      {"a Ctrl-Z in a comment", song("; a\x1a"
                                     "b\nA c\n")},
      {"a Ctrl-Z in the title", "So\x1ang\n200\nA c\n"},
      {"a Ctrl-Z in the timer B line",
       "Song\n2\x1a"
       "00\nA c\n"},
      {"a NUL ends its line", song("A c\0d e\nB c\n"s)},
      {"a NUL where a command reads on", song("A o\0c\nA l4\0.\nA ]\0"
                                              "2\n"s)},
      {"a NUL in columns 1 and 2", song("\0A c\nA\0c\nB c\n"s)},
      {"a NUL in a comment", song("; a\0b\nA c\n"s)},
      {"a NUL in the title and timer B lines",
       "So\0ng\n2\0"
       "00 c\nA c\n"s},
      {"a CR in the title and a comment", "So\rng\n200\nK a\rb\n"},
      // an error stop
      faulty("an error stop leaves the rest unread", song("A c t x d\nB c d\nc d e\n; note\nA e\n"),
             "t"),
      faulty("an error in a line for every part", song("B c\nc l% d\nA e\n"), "l%"),
      faulty("an error after a length", song("A c l4% d\n"), "l4%"),
      faulty("a note's % without a number", song("A c d+% e\n"), "d+%"),
      faulty("a pitch bend without a number", song("A c !- d\n"), "!-"),
      faulty("a number cut off by a NUL",
             song("A c t\0"
                  "12\nB d\n"s),
             "t"),
      // where the grammars can't follow the compiler
      cr_inside_line("a CR between a note and its length", song("A c\r4 d\n"), {"", "", "P n . n"}),
      cr_inside_line("a CR before column 2", song("A\rcd\n"), {"", "", "P nn"}),
      cr_inside_line("a CR before column 1", song("\rA c\n"), {"", "", " . n"}),
      cr_inside_line("CR CR is one CR", song("A c\r\r d\n"), {"", "", "P n   n"}),
  };
}

// ---- the classes every byte must get ---------------------------------------

// The lines as the editors hold them: split at LF, a final LF adds none.
std::vector<std::string> raw_lines(const std::string& source) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    lines.push_back(source.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The core's classes, placed on the raw bytes: a dropped CR gets none, and
// what follows a Ctrl-Z or a NUL on its line is a comment.
std::vector<std::string> core_classes(const std::string& source) {
  std::vector<std::string> decoded = zqd::test::class_lines(zqd::analyse(source));
  std::vector<std::string> lines = raw_lines(source);
  bool ended = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    bool cut = false;
    bool after_cr = false;
    std::size_t column = 0;
    for (char& c : line) {
      ended = ended || c == '\x1a';
      cut = cut || c == '\0';
      if (ended || cut) {
        c = ';';
      } else if (c == '\r' && !after_cr) {
        after_cr = true;  // dropped; the byte after it is taken as it is
        c = ' ';
      } else {
        after_cr = false;
        c = i < decoded.size() && column < decoded[i].size() ? decoded[i][column] : ' ';
        ++column;
      }
    }
  }
  return lines;
}

std::vector<std::string> expected_classes(const Case& c) {
  std::vector<std::string> classes = core_classes(c.source);
  if (c.fault.empty()) return classes;
  std::size_t at = c.fault_at == std::string::npos ? c.source.find(c.fault) : c.fault_at;
  if (c.source.compare(at, c.fault.size(), c.fault) != 0)
    throw std::logic_error(c.name + ": no fault " + c.fault);
  std::string rest = c.source;
  rest.erase(at, c.fault.size());
  std::vector<std::string> unread = core_classes(rest);
  std::size_t fault_line = static_cast<std::size_t>(
      std::count(c.source.begin(), c.source.begin() + static_cast<long>(at), '\n'));
  std::size_t fault_end =
      at + c.fault.size() - (c.source.rfind('\n', at) + 1);  // its column, from 0
  for (std::size_t i = 0; i < classes.size(); ++i) {
    for (std::size_t j = 0; j < classes[i].size(); ++j) {
      char& mine = classes[i][j];
      if (i == fault_line) {
        if (j >= fault_end) mine = unread[i][j - c.fault.size()];
      } else if (mine == ' ') {
        mine = unread[i][j];
      } else if (mine != unread[i][j]) {
        throw std::logic_error(c.name + ": line " + std::to_string(i + 1) +
                               " changes class without its fault");
      }
    }
  }
  return classes;
}

// ---- random sources ----------------------------------------------------------

class Draw {
 public:
  explicit Draw(std::uint32_t seed) : random_(seed) {}

  // the same numbers on every standard library, which a distribution isn't
  std::size_t below(std::size_t n) { return random_() % n; }
  bool chance(unsigned percent) { return below(100) < percent; }
  char pick(std::string_view from) { return from[below(from.size())]; }

 private:
  std::mt19937 random_;
};

// What a random command is drawn from, and what stands between commands.
constexpr std::string_view anything = "cdefgabrl&o<>[]@#ptvVL*!0123456789.%+-;,xyzhKMZAJ \t";
constexpr std::string_view digits = "0123456789";
constexpr std::string_view near_misses = "0123456789.%+-";
constexpr std::string_view passed_over = "0123456789.%+-;,xyzhKMZAJBN";
constexpr std::string_view comment_starts = " \t;0123456789KMNOPQRSTUWXYZhijkmnqsuwxyz,.%";

class SourceDraw {
 public:
  explicit SourceDraw(std::uint32_t seed) : draw_(seed) {
    for (const zqd::Command& command : zqd::commands())
      patterns_.push_back(
          zqd::editors::parse_pattern(zqd::argument_grammar(command.argument).pattern));
  }

  // A source and the command its compile must stop at, if any.
  Case source(std::size_t number) {
    for (;;) {
      Case c{"random source " + std::to_string(number), ""};
      if (compose(c) && checks(c)) return c;
    }
  }

 private:
  bool compose(Case& c) {
    bool crlf = draw_.chance(15);
    bool mixed = draw_.chance(5);
    std::string title;
    for (std::size_t n = draw_.below(12); n > 0; --n) title += draw_.pick(anything);
    const std::string_view timers[] = {"200", " 120", "+.9e3", "x", "", "2e2 c", "40000"};
    std::vector<std::string> lines = {title, std::string(timers[draw_.below(std::size(timers))])};
    for (std::size_t n = 1 + draw_.below(9); n > 0; --n) lines.push_back(line());
    std::size_t fault_line = 0;
    std::size_t fault_column = 0;
    if (draw_.chance(12)) {
      fault_line = 2 + draw_.below(lines.size() - 2);
      if (!insert_fault(lines[fault_line], c.fault, fault_column)) return false;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i == fault_line && !c.fault.empty()) c.fault_at = c.source.size() + fault_column;
      c.source += lines[i] + (crlf || (mixed && draw_.chance(50)) ? "\r\n" : "\n");
    }
    // a NUL or a Ctrl-Z anywhere
    for (char end : {'\0', '\x1a'}) {
      if (!draw_.chance(4)) continue;
      std::size_t at = draw_.below(c.source.size() + 1);
      c.source.insert(at, 1, end);
      if (!c.fault.empty() && at <= c.fault_at) ++c.fault_at;
    }
    return true;
  }

  // A line for one part, for every part, a comment or an empty line.
  std::string line() {
    std::string text;
    std::size_t kind = draw_.below(100);
    if (kind < 20) {
      text += draw_.pick(comment_starts);
      for (std::size_t n = draw_.below(16); n > 0; --n) text += draw_.pick(anything);
      return text;
    }
    if (kind < 25) return text;
    for (int tries = 0; tries < 50; ++tries) {
      text.clear();
      if (kind < 70) {
        text += static_cast<char>('A' + draw_.below(zqd::part_count));
        text += draw_.chance(80) ? draw_.pick(" \t") : draw_.pick(anything);
      }
      for (std::size_t n = 1 + draw_.below(8); n > 0; --n) {
        if (text.size() > 2) separator(text);
        text += command();
      }
      if (compiles(text)) return text;
    }
    return ";";
  }

  void separator(std::string& text) {
    std::size_t kind = draw_.below(100);
    if (kind < 60) {
      text += ' ';
    } else if (kind < 70) {
      text += draw_.chance(50) ? "\t" : "   ";
    } else if (kind < 85) {
      // nothing: the commands touch
    } else {
      for (std::size_t n = 1 + draw_.below(3); n > 0; --n) text += draw_.pick(passed_over);
    }
  }

  // A command with an argument drawn from its pattern, or one close to it.
  std::string command() {
    for (;;) {
      std::size_t which = draw_.below(zqd::commands().size());
      std::string text(1, zqd::commands()[which].character);
      derive(patterns_[which], text);
      if (draw_.chance(20)) {
        if (text.size() > 1 && draw_.chance(50)) {
          text.pop_back();
        } else {
          text += draw_.pick(near_misses);
        }
      }
      if (compiles("A " + text + " ")) return text;
    }
  }

  void derive(const zqd::editors::Alternatives& alternatives, std::string& out) {
    for (const zqd::editors::Piece& piece : alternatives[draw_.below(alternatives.size())]) {
      std::size_t times = static_cast<std::size_t>(piece.min) +
                          draw_.below(static_cast<std::size_t>(piece.max - piece.min + 1));
      for (; times > 0; --times) {
        switch (piece.kind) {
          case zqd::editors::Piece::Kind::literal:
          case zqd::editors::Piece::Kind::set: {
            std::string members;
            for (unsigned c = 0; c < 256; ++c) {
              if (piece.set.has(static_cast<unsigned char>(c))) members += static_cast<char>(c);
            }
            out += draw_.pick(members);
            break;
          }
          case zqd::editors::Piece::Kind::any:
            out += draw_.pick(draw_.chance(70) ? digits : anything);
            break;
          case zqd::editors::Piece::Kind::group: derive(piece.alternatives, out); break;
        }
      }
    }
  }

  // A command that needs a number, without one, amid a line's commands.
  bool insert_fault(std::string& line, std::string& fault, std::size_t& column) {
    const std::string_view faults[] = {"t",  "@",   "#",  "v",  "!",  "!-",  "p ",
                                       "c%", "d+%", "r%", "&%", "l%", "l4%", "l1.%"};
    fault = faults[draw_.below(std::size(faults))];
    if (line.size() < 3 || !zqd::find_command(line[0]))
      return false;  // a comment line has no error
    std::size_t at = 2 + draw_.below(line.size() - 1);
    line.insert(at, " " + fault + " ");
    column = at + 1;
    return true;
  }

  // The source compiles, or fails at its fault alone.
  bool checks(const Case& c) {
    bool ok = zqd::analyse(c.source).outcome.ok;
    if (c.fault.empty()) return ok;
    std::string rest = c.source;
    rest.erase(c.fault_at, c.fault.size());
    return !ok && zqd::analyse(rest).outcome.ok;
  }

  static bool compiles(const std::string& line) {
    return zqd::analyse(song(line + "\n")).outcome.ok;
  }

  Draw draw_;
  std::vector<zqd::editors::Alternatives> patterns_;
};

// ---- JSON out ------------------------------------------------------------------

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + quoted(items[i]);
  return out + "]";
}

void write_case(const Case& c, bool first) {
  std::vector<std::string> expected = expected_classes(c);
  std::cout << (first ? "" : ",\n") << "{\"name\": " << quoted(c.name)
            << ", \"lines\": " << array(raw_lines(c.source))
            << ", \"expected\": " << array(expected);
  if (!c.exception.empty()) {
    std::vector<std::string> grammars = c.grammars;
    for (std::size_t i = 0; i < grammars.size(); ++i) {
      // the lines the exception leaves alone are as expected
      if (grammars[i].empty()) grammars[i] = expected[i];
    }
    std::cout << ", \"exception\": " << quoted(c.exception)
              << ", \"grammars\": " << array(grammars);
  }
  std::cout << "}";
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t count = argc > 1 ? std::stoul(argv[1]) : 1000;
  std::cout << "{\"cases\": [\n";
  bool first = true;
  for (const Case& c : tricky_cases()) {
    write_case(c, first);
    first = false;
  }
  SourceDraw draw(20240611);
  for (std::size_t n = 1; n <= count; ++n) write_case(draw.source(n), false);
  std::cout << "\n]}\n";
  return 0;
}
