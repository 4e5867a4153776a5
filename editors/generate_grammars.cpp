// Writes the editors' grammars from the vocabulary of commands: Vim's syntax
// file and the VS Code extension's TextMate grammar. Both are committed; the
// `grammars` target writes them into the tree again, and a test checks that
// what is committed is what this program writes.
// usage: zqdc_grammars EDITORS_FOLDER
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "argument_pattern.hpp"
#include "zqd/analysis.hpp"
#include "zqd/vocabulary.hpp"

namespace {

using zqd::Argument;
using zqd::Command;
using zqd::TokenClass;
using zqd::editors::CharSet;
using zqd::editors::Dialect;
using zqd::editors::Piece;

// How each class of character looks: its TextMate scope, its Vim group and
// the standard group that group is shown as.
struct Look {
  TokenClass type;
  std::string_view scope;
  // Must start with "zqd": vim_syntax() drops these three characters when it derives the name of a
  // contained group, so zqdNumber leads to zqdArgNumber.
  std::string_view group;
  std::string_view shown_as;
};

// argument_rule() walks this table in order, so the order of the rows sets the order in which both
// grammars write an argument's classes.
constexpr Look looks[] = {
    {TokenClass::title, "string.unquoted.title.zqdmml", "zqdTitle", "String"},
    {TokenClass::timer_b, "constant.numeric.timer-b.zqdmml", "zqdTimerB", "Number"},
    {TokenClass::part_letter, "entity.name.section.part.zqdmml", "zqdPartLetter", "Label"},
    {TokenClass::note, "entity.name.tag.note.zqdmml", "zqdNote", "Identifier"},
    {TokenClass::length, "constant.numeric.length.zqdmml", "zqdLength", "Number"},
    {TokenClass::command, "keyword.control.command.zqdmml", "zqdCommand", "Keyword"},
    {TokenClass::number, "constant.numeric.zqdmml", "zqdNumber", "Number"},
    {TokenClass::comment, "comment.line.zqdmml", "zqdComment", "Comment"},
    {TokenClass::passed_over, "comment.ignored.zqdmml", "zqdPassedOver", "Comment"},
};

// The result refers into the static table, so its views stay valid. A class without a row stops
// the generator with an exception.
const Look& look(TokenClass type) {
  for (const Look& l : looks) {
    if (l.type == type) return l;
  }
  throw std::logic_error("a token class without a look");
}

// The class of a command's own character.
TokenClass command_class(const Command& command) {
  switch (command.command_class) {
    case zqd::CommandClass::part_letter: return TokenClass::part_letter;
    case zqd::CommandClass::note:
    case zqd::CommandClass::rest:
    case zqd::CommandClass::tie: return TokenClass::note;
    default: return TokenClass::command;
  }
}

// The scope of a command's character: themes tell the length and octave
// commands from the others.
std::string_view command_scope(const Command& command) {
  switch (command.command_class) {
    case zqd::CommandClass::length: return "keyword.control.length.zqdmml";
    case zqd::CommandClass::octave: return "keyword.control.octave.zqdmml";
    default: return look(command_class(command)).scope;
  }
}

// The class of a character that an argument took, by what the argument is.
TokenClass argument_class(Argument argument, unsigned char c) {
  bool digit = c >= '0' && c <= '9';
  switch (argument) {
    // An accidental belongs to the note, not to its length: in "+8" the '+' gets the note class
    // and the '8' the length class.
    case Argument::note_length: return c == '+' || c == '-' ? TokenClass::note : TokenClass::length;
    case Argument::length:
    case Argument::length_forms: return TokenClass::length;
    case Argument::column_two: return TokenClass::passed_over;
    case Argument::none:
    case Argument::any_digit:
    case Argument::number3:
    case Argument::number2:
    case Argument::count:
    case Argument::signed_number2: break;
  }
  // What isn't a digit, such as a sign, is shown like the command it follows.
  return digit ? TokenClass::number : TokenClass::command;
}

// A name for each argument, for the Vim groups of what it reads.
std::string_view argument_name(Argument argument) {
  // vim_syntax() appends the name to a group when two arguments take different characters of one
  // class, so the names must differ from each other and be valid in a Vim group name.
  switch (argument) {
    case Argument::none: return "";
    case Argument::column_two: return "ColumnTwo";
    case Argument::note_length: return "NoteLength";
    case Argument::length: return "Length";
    case Argument::length_forms: return "LengthForms";
    case Argument::any_digit: return "AnyDigit";
    case Argument::number3: return "Number3";
    case Argument::number2: return "Number2";
    case Argument::count: return "Count";
    case Argument::signed_number2: return "SignedNumber2";
  }
  return "";
}

// What the lines hold, as the compiler reads them.
struct Alphabet {
  // what a line can hold: a NUL ends it, a Ctrl-Z the text, and a CR is dropped
  CharSet read = CharSet::range(0, 255) - CharSet::of(std::string("\n\r\x1a\0", 4));
  CharSet blanks = CharSet::of(" \t");
  CharSet commands;
  CharSet part_letters;

  Alphabet() {
    for (const Command& command : zqd::commands())
      commands.bits.set(static_cast<unsigned char>(command.character));
    for (const Command& command : zqd::part_letters())
      part_letters.bits.set(static_cast<unsigned char>(command.character));
  }
  // what no command takes: part letters past column 1 too
  CharSet passed_over() const { return read - commands - blanks; }
  // what makes a line a comment in column 1
  CharSet comment_start() const { return read - commands - part_letters; }
};

// Built during static initialization, so zqd::commands() and zqd::part_letters() run before main()
// and must not depend on globals of other source files being ready.
const Alphabet alphabet;

// A pattern in a dialect: Oniguruma as the vocabulary writes it, or Vim's
// very magic, where any punctuation character is special unless escaped.
std::string written(const zqd::editors::Alternatives& alternatives, Dialect dialect);

std::string written(const Piece& piece, Dialect dialect) {
  std::string out;
  switch (piece.kind) {
    case Piece::Kind::literal: {
      // A literal's set holds exactly one character, as the parser builds it; the search relies on
      // that to end.
      unsigned char c = 0;
      while (!piece.set.has(c)) ++c;
      // Letters and digits go out bare, since a backslash could turn them into a class such as \d;
      // other characters are escaped, so '.' becomes "\." and matches itself.
      bool word = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      out = word ? std::string(1, static_cast<char>(c)) : std::string{'\\', static_cast<char>(c)};
      break;
    }
    case Piece::Kind::set: out = piece.set.bracket(dialect); break;
    // A plain '.' could also match a NUL, a CR or a Ctrl-Z, which the compiler doesn't read as
    // part of an argument; the set of readable characters leaves them out.
    case Piece::Kind::any: out = alphabet.read.bracket(dialect); break;
    // Both forms group without capturing. In the TextMate grammar that keeps the capture numbers 1
    // and 2 for the command and its argument.
    case Piece::Kind::group:
      out = (dialect == Dialect::vim ? "%(" : "(?:") + written(piece.alternatives, dialect) + ")";
      break;
  }
  // A count of exactly one is left unwritten, and other exact counts are spelled with both bounds:
  // {2} in a pattern comes out as {2,2}.
  if (piece.min == 0 && piece.max == 1) {
    out += '?';
  } else if (piece.min != 1 || piece.max != 1) {
    out += '{' + std::to_string(piece.min) + ',' + std::to_string(piece.max) + '}';
  }
  return out;
}

// The alternatives are joined without a group around them, so a caller that puts anything before
// or after the result must add one.
std::string written(const zqd::editors::Alternatives& alternatives, Dialect dialect) {
  std::string out;
  for (std::size_t i = 0; i < alternatives.size(); ++i) {
    if (i > 0) out += '|';
    for (const Piece& piece : alternatives[i]) out += written(piece, dialect);
  }
  return out;
}

// Every character a pattern can match.
CharSet reach(const zqd::editors::Alternatives& alternatives) {
  CharSet set;
  for (const zqd::editors::Sequence& sequence : alternatives) {
    for (const Piece& piece : sequence) {
      if (piece.kind == Piece::Kind::group) {
        set = set | reach(piece.alternatives);
      } else {
        set = set | (piece.kind == Piece::Kind::any ? alphabet.read : piece.set);
      }
    }
  }
  return set;
}

// What an argument reads, and the characters of each class it can take.
struct ArgumentRule {
  std::string oniguruma;
  std::string vim;
  std::vector<std::pair<TokenClass, CharSet>> classes;  // in the order of TokenClass
};

// Writes the pattern in both dialects and sorts the characters it can take by class. A pattern the
// parser can't read throws, and nothing in this program catches that.
ArgumentRule argument_rule(Argument argument) {
  zqd::editors::Alternatives pattern =
      zqd::editors::parse_pattern(zqd::argument_grammar(argument).pattern);
  ArgumentRule rule{written(pattern, Dialect::oniguruma), written(pattern, Dialect::vim), {}};
  CharSet taken = reach(pattern) & alphabet.read;
  // argument_class() gives one class per character, so the sets don't overlap. Empty sets are
  // dropped; a pattern that takes nothing leaves the list of classes empty, which makes both
  // writers match the command's character alone.
  for (const Look& l : looks) {
    CharSet set;
    for (unsigned c = 0; c < 256; ++c) {
      if (taken.has(static_cast<unsigned char>(c)) &&
          argument_class(argument, static_cast<unsigned char>(c)) == l.type)
        set.bits.set(c);
    }
    if (!set.empty()) rule.classes.emplace_back(l.type, set);
  }
  return rule;
}

// The commands that look alike and read alike share one rule.
struct CommandRule {
  CharSet characters;
  TokenClass type;
  std::string_view scope;
  Argument argument;
};

// Rules come in the order their first command has in the vocabulary. With by_scope, as TextMate
// uses it, a length and an octave command with the same argument get two rules; without it, as for
// Vim, they share one.
std::vector<CommandRule> command_rules(bool by_scope) {
  std::vector<CommandRule> rules;
  for (const Command& command : zqd::commands()) {
    std::string_view scope = by_scope ? command_scope(command) : look(command_class(command)).scope;
    auto same = [&](const CommandRule& r) {
      return r.scope == scope && r.argument == command.argument;
    };
    auto found = std::find_if(rules.begin(), rules.end(), same);
    // insert() returns an iterator that is valid even if the vector had to move its rules, so
    // found can be used below in both cases.
    if (found == rules.end())
      found = rules.insert(rules.end(), {{}, command_class(command), scope, command.argument});
    found->characters.bits.set(static_cast<unsigned char>(command.character));
  }
  return rules;
}

// ---- the TextMate grammar --------------------------------------------------

// A JSON value written the way the committed grammar is laid out.
struct Json {
  enum class Kind { string, object, array } kind = Kind::object;
  std::string text;
  // A vector keeps the members in the order they were set, which is the order they are written in;
  // a key set twice would appear twice.
  std::vector<std::pair<std::string, Json>> members;
  std::vector<Json> items;

  Json() = default;
  Json(std::string_view s) : kind(Kind::string), text(s) {}
  Json(const char* s) : Json(std::string_view(s)) {}
  Json(const std::string& s) : Json(std::string_view(s)) {}
  static Json array(std::vector<Json> items) {
    Json json;
    json.kind = Kind::array;
    json.items = std::move(items);
    return json;
  }
  // Returns the object itself for chaining. On a temporary Json() the reference ends with the full
  // expression, so the result has to be copied into a value.
  Json& set(std::string key, Json value) {
    members.emplace_back(std::move(key), std::move(value));
    return *this;
  }
};

// Escapes quotes and backslashes alone, so the input must hold no control characters. The patterns
// meet this because they spell such characters out: \x1a comes out as \\x1a.
std::string json_string(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + '"';
}

// An object of a few strings goes on one line.
bool short_enough(const Json& json, int indent) {
  // The first 4 is for the braces with their inner blanks, the 4 per member for ": " and ", ". The
  // last member has no comma, so the estimate is two over: { "name": "x" } at indent 0 counts as
  // 17 and takes 15.
  std::size_t width = static_cast<std::size_t>(indent) + 4;
  for (const auto& [key, value] : json.members) {
    if (value.kind != Json::Kind::string) return false;
    width += json_string(key).size() + json_string(value.text).size() + 4;
  }
  return !json.members.empty() && width <= 100;
}

void write_json(std::ostream& out, const Json& json, int indent) {
  std::string inner(static_cast<std::size_t>(indent + 2), ' ');
  switch (json.kind) {
    case Json::Kind::string: out << json_string(json.text); break;
    case Json::Kind::array: {
      // An array of strings stays on one line whatever its length, and an empty array counts as
      // one of strings and gives [].
      bool flat = std::all_of(json.items.begin(), json.items.end(),
                              [](const Json& item) { return item.kind == Json::Kind::string; });
      out << '[';
      for (std::size_t i = 0; i < json.items.size(); ++i) {
        out << (i ? "," : "") << (flat ? (i ? " " : "") : "\n" + inner);
        write_json(out, json.items[i], indent + 2);
      }
      out << (flat || json.items.empty()
                  ? ""
                  : "\n" + std::string(static_cast<std::size_t>(indent), ' '))
          << ']';
      break;
    }
    case Json::Kind::object:
      if (short_enough(json, indent)) {
        out << "{ ";
        for (std::size_t i = 0; i < json.members.size(); ++i)
          out << (i ? ", " : "") << json_string(json.members[i].first) << ": "
              << json_string(json.members[i].second.text);
        out << " }";
        break;
      }
      out << '{';
      for (std::size_t i = 0; i < json.members.size(); ++i) {
        out << (i ? "," : "") << '\n' << inner << json_string(json.members[i].first) << ": ";
        write_json(out, json.members[i].second, indent + 2);
      }
      out << '\n' << std::string(static_cast<std::size_t>(indent), ' ') << '}';
      break;
  }
}

Json include(std::string_view rule) {
  return Json().set("include", "#" + std::string(rule));
}

Json named(std::string_view match, std::string_view scope) {
  return Json().set("match", match).set("name", scope);
}

// A captured run that may hold a NUL and CRs, the rest of one class.
Json line_patterns(std::string_view scope) {
  return Json().set("patterns",
                    Json::array({include("cut-line"), include("carriage-return"),
                                 named(alphabet.read.bracket(Dialect::oniguruma) + "+", scope)}));
}

Json textmate_grammar() {
  Json repository;
  repository.set(
      "header",
      Json()
          .set("comment", "line 1 is the title, line 2 timer B, each up to a NUL")
          .set("begin", "\\A([^\\x1a]*)")
          .set("beginCaptures", Json().set("1", line_patterns(look(TokenClass::title).scope)))
          // \A holds on the first line alone: an empty title ends no header
          .set("end", "^(?!\\A)([^\\x1a]*)")
          .set("endCaptures", Json().set("1", line_patterns(look(TokenClass::timer_b).scope)))
          .set("patterns", Json::array({include("end-of-text")})));
  // An empty negative lookahead can't match anywhere, so the region, once opened, runs to the end
  // of the document.
  repository.set("end-of-text",
                 Json()
                     .set("comment", "a Ctrl-Z ends the text: nothing after it is read")
                     .set("begin", "\\x1a")
                     .set("end", "(?!)")
                     .set("name", look(TokenClass::comment).scope));
  // The match stops short of a Ctrl-Z, so end-of-text can still begin on the same line.
  repository.set("cut-line", Json()
                                 .set("comment", "a NUL ends what the compiler reads of its line")
                                 .set("match", "\\x00[^\\x1a]*")
                                 .set("name", look(TokenClass::comment).scope));
  repository.set("carriage-return",
                 Json().set("comment", "the compiler drops a CR").set("match", "\\r"));
  // In "AAc" the first A is the part letter and the second is passed over; in "A c" the blank is
  // not captured. The second group is optional, so a letter alone on its line matches too.
  repository.set(
      "part-letter",
      Json()
          .set("comment", "a part letter in column 1; the character in column 2 is never compiled")
          .set("match", "^(" + alphabet.part_letters.bracket(Dialect::oniguruma) + ")(" +
                            (alphabet.read - alphabet.blanks).bracket(Dialect::oniguruma) + ")?")
          .set("captures", Json()
                               .set("1", Json().set("name", look(TokenClass::part_letter).scope))
                               .set("2", Json().set("name", "comment.ignored.column-two.zqdmml"))));
  // The match takes in NULs and CRs, and the patterns on capture 0 then split it up again. It ends
  // at a Ctrl-Z to leave that to end-of-text.
  repository.set(
      "comment-line",
      Json()
          .set("comment", "a line whose column 1 is no command is a comment")
          .set("match", "^" + alphabet.comment_start().bracket(Dialect::oniguruma) + "[^\\x1a]*")
          .set("captures",
               Json().set(
                   "0",
                   Json().set("patterns",
                              Json::array({include("cut-line"), include("carriage-return"),
                                           named(alphabet.read.bracket(Dialect::oniguruma) + "+",
                                                 look(TokenClass::comment).scope)})))));
  std::vector<Json> commands;
  for (const CommandRule& rule : command_rules(true)) {
    ArgumentRule argument = argument_rule(rule.argument);
    if (argument.classes.empty()) {
      commands.push_back(named(rule.characters.bracket(Dialect::oniguruma), rule.scope));
      continue;
    }
    Json taken;
    // Where the argument is shown as a command, it takes the scope of this rule, so that the
    // argument of a length or octave command keeps that command's look.
    if (argument.classes.size() == 1) {
      taken.set("name", argument.classes[0].first == TokenClass::command
                            ? rule.scope
                            : look(argument.classes[0].first).scope);
    } else {
      std::vector<Json> each;
      for (const auto& [type, set] : argument.classes)
        each.push_back(named(set.bracket(Dialect::oniguruma) + "+",
                             type == TokenClass::command ? rule.scope : look(type).scope));
      taken.set("patterns", Json::array(std::move(each)));
    }
    commands.push_back(
        Json()
            .set("match", "(" + rule.characters.bracket(Dialect::oniguruma) + ")(" +
                              argument.oniguruma + ")?")
            .set("captures",
                 Json().set("1", Json().set("name", rule.scope)).set("2", std::move(taken))));
  }
  repository.set("commands", Json()
                                 .set("comment", "each command with what it reads after it")
                                 .set("patterns", Json::array(std::move(commands))));
  repository.set("passed-over",
                 Json()
                     .set("comment", "what no command takes, part letters past column 1 too")
                     .set("match", alphabet.passed_over().bracket(Dialect::oniguruma) + "+")
                     .set("name", look(TokenClass::passed_over).scope));
  // Where several patterns match at the same character, the first one listed wins. part-letter and
  // comment-line must stand ahead of passed-over, because passed_over() holds part letters and
  // comment starters too, and header comes first because a title can begin with any of these.
  return Json()
      .set("$schema",
           "https://raw.githubusercontent.com/martinring/tmlanguage/master/tmlanguage.json")
      .set("comment",
           "Written by zqdc_grammars from the vocabulary of commands (include/zqd/vocabulary.hpp): "
           "change editors/generate_grammars.cpp and build the grammars target")
      .set("name", "zqdc MML")
      .set("scopeName", "source.zqdmml")
      .set("fileTypes", Json::array({"mml"}))
      .set("patterns",
           Json::array({include("header"), include("end-of-text"), include("cut-line"),
                        include("carriage-return"), include("part-letter"), include("comment-line"),
                        include("commands"), include("passed-over")}))
      .set("repository", std::move(repository));
}

// ---- the Vim syntax file ---------------------------------------------------

std::string vim_syntax() {
  // Precedence runs opposite to the TextMate grammar's, so the broad rules are written first and
  // the title and timer B, which must win on their lines, are the last matches.
  std::string out =
      "\" Vim syntax file for the MML of zqdc, written by zqdc_grammars from the\n"
      "\" vocabulary of commands (include/zqd/vocabulary.hpp): change\n"
      "\" editors/generate_grammars.cpp and build the grammars target.\n"
      "\"\n"
      "\" Line 1 is the title and line 2 timer B; after them a part letter in\n"
      "\" column 1 gives the line to its part, any other command to every part,\n"
      "\" and anything else makes it a comment. Of items that start at the same\n"
      "\" character, the one defined last wins.\n"
      "if exists('b:current_syntax')\n"
      "  finish\n"
      "endif\n\n"
      "\" what follows a Ctrl-Z is never read, however far above it lies\n"
      "syntax sync fromstart\n\n";
  std::vector<std::pair<std::string, std::string_view>> links;  // group, what it is shown as

  out += "\" what no command takes, part letters past column 1 too\n";
  out += "syntax match zqdPassedOver /" + alphabet.passed_over().bracket(Dialect::vim) + "\\+/\n\n";

  // An argument is part of its command's match, which the characters of
  // another class are contained in one at a time: a run would carry the
  // match on past its end, and a match of the argument alone, after the
  // command, can be empty, which hides what follows.
  out += "\" each command with what it reads after it\n";
  std::vector<std::string> contained;
  std::vector<std::pair<std::string, std::string>> groups;  // a contained group and its characters
  for (const CommandRule& rule : command_rules(false)) {
    ArgumentRule argument = argument_rule(rule.argument);
    out += "syntax match " + std::string(look(rule.type).group) + " /";
    if (argument.classes.empty()) {
      out += rule.characters.bracket(Dialect::vim) + "/\n";
      continue;
    }
    out += "\\v" + rule.characters.bracket(Dialect::vim) + "%(" + argument.vim + ")?/";
    std::string contains;
    for (const auto& [type, set] : argument.classes) {
      if (type == rule.type) continue;
      // A contained item can match at the first character of its container, so an overlap would
      // give the command's own character the argument's colour. The generator stops rather than
      // write that.
      if (!(set & rule.characters).empty())
        throw std::logic_error("a command character in its argument's class");
      // arguments that take the same characters as a class share a group
      std::string characters = set.bracket(Dialect::vim);
      // The first set of characters seen for a class takes the plain name, such as zqdArgNumber. A
      // later argument with another set gets its own name added, as in zqdArgNumberNumber3 for
      // Argument::number3.
      std::string group = "zqdArg" + std::string(look(type).group.substr(3));
      auto named = [&](const auto& g) { return g.first == group; };
      auto same = std::find_if(groups.begin(), groups.end(), named);
      if (same != groups.end() && same->second != characters) group += argument_name(rule.argument);
      // The lambda refers to group, so this search uses the longer name if one was just made, and
      // a group that is already defined isn't defined twice.
      if (std::find_if(groups.begin(), groups.end(), named) == groups.end()) {
        groups.emplace_back(group, characters);
        contained.push_back("syntax match " + group + " /" + characters + "/ contained\n");
        links.emplace_back(group, look(type).group);
      }
      contains += (contains.empty() ? " contains=" : ",") + group;
    }
    out += contains + "\n";
  }
  for (const std::string& item : contained) out += item;
  out += "\n";

  out += "\" a part letter in column 1; the character in column 2 is never compiled\n";
  // nextgroup tries zqdColumnTwo right after the letter, and contained keeps that group from
  // matching elsewhere. %>2l leaves the first two lines out.
  out += "syntax match zqdPartLetter /\\v%>2l^" + alphabet.part_letters.bracket(Dialect::vim) +
         "/ nextgroup=zqdColumnTwo\n";
  out += "syntax match zqdColumnTwo /" + (alphabet.read - alphabet.blanks).bracket(Dialect::vim) +
         "/ contained\n";
  links.emplace_back("zqdColumnTwo", "zqdPassedOver");
  out += "\" a line whose column 1 is no command is a comment\n";
  out += "syntax match zqdComment /\\v%>2l^" + alphabet.comment_start().bracket(Dialect::vim) +
         "[^\\x1a]*/ contains=zqdCutLine,zqdCarriageReturn\n";
  out += "\" a NUL ends what the compiler reads of its line, a Ctrl-Z the text\n";
  out += "syntax match zqdCutLine /[\\x00][^\\x1a]*/\n";
  links.emplace_back("zqdCutLine", "zqdComment");
  // \%$ is the end of the file, so the region spans all later lines. The comment and cut-line
  // matches end before a Ctrl-Z, which lets it start there.
  out += "syntax region zqdComment start=/[\\x1a]/ end=/\\%$/\n";
  out += "\" the compiler drops a CR\n";
  out += "syntax match zqdCarriageReturn /\\r/\n";
  // There is no ^ here, so after a CR the rest of the line is matched as title again. The run also
  // stops at a NUL or a Ctrl-Z, whose own items take over.
  out += "syntax match zqdTitle /\\v%1l" + alphabet.read.bracket(Dialect::vim) + "+/\n";
  out += "syntax match zqdTimerB /\\v%2l" + alphabet.read.bracket(Dialect::vim) + "+/\n\n";

  // The word default leaves a colour the user has already set for a group in place.
  for (const Look& l : looks)
    out += "highlight default link " + std::string(l.group) + " " + std::string(l.shown_as) + "\n";
  for (const auto& [group, shown_as] : links)
    out += "highlight default link " + group + " " + std::string(shown_as) + "\n";
  // The check at the top of the written file looks for this variable, so a second load finishes at
  // once.
  out += "\nlet b:current_syntax = 'zqdmml'\n";
  return out;
}

bool write_file(const std::filesystem::path& path, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // Binary mode keeps line feeds as they are on every platform, so the bytes can be compared with
  // the committed file.
  std::ofstream file(path, std::ios::binary);
  file << text;
  // Closing flushes what is buffered, so a failure to write it out still shows in the test that
  // follows.
  file.close();
  if (!file) std::cerr << "zqdc_grammars: can't write " << path.string() << "\n";
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zqdc_grammars EDITORS_FOLDER\n";
    return 1;
  }
  std::filesystem::path folder = argv[1];
  std::ostringstream json;
  write_json(json, textmate_grammar(), 0);
  json << '\n';
  bool ok = write_file(folder / "vscode/syntaxes/zqdmml.tmLanguage.json", json.str());
  // The call stands ahead of ok, so a failure on the first file doesn't skip the second.
  ok = write_file(folder / "vim/syntax/zqdmml.vim", vim_syntax()) && ok;
  return ok ? 0 : 1;
}
