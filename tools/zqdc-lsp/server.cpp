/*
 * Answers an editor's JSON-RPC messages one at a time: handle() parses a body and passes a message
 * with an id to request() and one without to notification(). Open documents live in documents_ by
 * URI; open() and change() both end in update(), which compiles the text again and publishes its
 * diagnostics, and the const methods answer queries from the stored analysis. Places sent and
 * received are counted in units_, which initialize() settles. Before that, other requests are
 * refused and notifications other than "exit" are dropped.
 */
#include "server.hpp"

#include <algorithm>
#include <set>

#include "zqd/events.hpp"
#include "zqd/warnings.hpp"

namespace zqdlsp {

namespace {

// JSON-RPC and LSP error codes
constexpr int parse_error = -32700;
constexpr int invalid_request = -32600;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;
constexpr int server_not_initialized = -32002;
constexpr int request_failed = -32803;

// The token types, in the order of the legend; an editor greys "ignored".
const char* const token_types[] = {"string",  "number", "namespace", "enumMember", "parameter",
                                   "keyword", "number", "comment",   "ignored"};

// Each number is an index into token_types above, which initialize() sends as the legend, so the
// two must change together. For example TokenClass::length gives 4, which the editor reads as
// "parameter".
unsigned token_type_index(zqd::TokenClass type) {
  switch (type) {
    case zqd::TokenClass::title: return 0;
    case zqd::TokenClass::timer_b: return 1;
    case zqd::TokenClass::part_letter: return 2;
    case zqd::TokenClass::note: return 3;
    case zqd::TokenClass::length: return 4;
    case zqd::TokenClass::command: return 5;
    case zqd::TokenClass::number: return 6;
    case zqd::TokenClass::comment: return 7;
    case zqd::TokenClass::passed_over: return 8;
  }
  // A value that is none of the enumerators counts as "ignored", which keeps the index inside the
  // legend.
  return 8;
}

Json position_json(zqd::EditorPlace p) {
  return {{"line", p.line}, {"character", p.character}};
}

// at() throws on a missing member and get() on a string, say; handle() turns either into an
// invalid_params reply.
zqd::EditorPlace position_from(const Json& p) {
  return {p.at("line").get<std::size_t>(), p.at("character").get<std::size_t>()};
}

// Thrown for params that lack what a method needs.
struct BadParams {
  std::string what;
};

}  // namespace

void Server::handle(const std::string& body) {
  Json message;
  try {
    message = Json::parse(body);
  } catch (const Json::parse_error& error) {
    // No id can be had from a body that doesn't parse, so the reply carries a null one, as
    // JSON-RPC asks.
    reply_error(nullptr, parse_error, std::string("malformed JSON: ") + error.what());
    return;
  }
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    // An id without any method marks an answer, which gets no reply. A method that is there but is
    // no string, such as 5, goes on to the error below.
    if (message.is_object() && message.contains("id") && !message.contains("method"))
      return;  // a response
    reply_error(message.is_object() && message.contains("id") ? message["id"] : Json(nullptr),
                invalid_request, "a request needs a method");
    return;
  }
  std::string method = message["method"];
  Json params = message.value("params", Json::object());
  try {
    if (message.contains("id")) {
      request(message["id"], method, params);
    } else {
      notification(method, params);
    }
  } catch (const BadParams& bad) {
    // JSON-RPC allows no reply to a notification, so without an id the error is dropped.
    if (message.contains("id")) reply_error(message["id"], invalid_params, bad.what);
  } catch (const Json::exception& error) {
    if (message.contains("id")) reply_error(message["id"], invalid_params, error.what());
  }
}

void Server::request(const Json& id, const std::string& method, const Json& params) {
  // Tested ahead of initialized_, as this is the request that sets it.
  if (method == "initialize") return reply(id, initialize(params));
  if (!initialized_) return reply_error(id, server_not_initialized, "initialize first");
  if (method == "shutdown") {
    shutdown_ = true;
    return reply(id, nullptr);
  }
  // The names are checked before the document is looked up, so an unknown method is told so
  // whatever its params. It also lets the last return below take code actions as the only method
  // left.
  bool about_a_document =
      method == "textDocument/hover" || method == "textDocument/semanticTokens/full" ||
      method == "textDocument/documentSymbol" || method == "textDocument/codeAction";
  if (!about_a_document) return reply_error(id, method_not_found, "no method " + method);
  const Document* document = find(params);
  if (!document) return reply_error(id, request_failed, "the document is not open");
  // The four handlers below use the analysis without testing it, so this check has to come before
  // them.
  if (!document->analysis)
    return reply_error(id, request_failed, "the document is too large to compile");
  if (method == "textDocument/hover") return reply(id, hover(*document, params));
  if (method == "textDocument/semanticTokens/full") return reply(id, semantic_tokens(*document));
  if (method == "textDocument/documentSymbol") return reply(id, document_symbols(*document));
  std::string uri = params.at("textDocument").at("uri");
  return reply(id, code_actions(uri, *document, params));
}

void Server::notification(const std::string& method, const Json& params) {
  // Taken even before initialize, so that a server that was never set up can still be told to
  // stop.
  if (method == "exit") {
    exit_requested_ = true;
  } else if (method == "initialized" || !initialized_) {
    // nothing to do, or too early to do it
  } else if (method == "textDocument/didOpen") {
    open(params);
  } else if (method == "textDocument/didChange") {
    change(params);
  } else if (method == "textDocument/didClose") {
    std::string uri = params.at("textDocument").at("uri");
    documents_.erase(uri);
    // An empty list replaces what was published before, so the editor drops its marks for the
    // closed document.
    send_({{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
  }
}

void Server::reply(const Json& id, Json result) {
  send_({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void Server::reply_error(const Json& id, int code, const std::string& message) {
  send_({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

Json Server::initialize(const Json& params) {
  initialized_ = true;
  // UTF-8 where the client offers it: the compiler's own columns are bytes
  Json offered = params.value("capabilities", Json::object())
                     .value("general", Json::object())
                     .value("positionEncodings", Json::array());
  // A client that lists no encodings leaves an empty array here and gets UTF-16, the protocol's
  // default.
  bool utf8 = std::find(offered.begin(), offered.end(), "utf-8") != offered.end();
  units_ = utf8 ? zqd::TextUnits::utf8 : zqd::TextUnits::utf16;
  Json legend_types = Json::array();
  for (const char* type : token_types) legend_types.push_back(type);
  // The 2 for "change" asks the client for incremental edits, which change() applies range by
  // range; the legend must list the types in the order that token_type_index() counts them.
  return {{"capabilities",
           {{"positionEncoding", utf8 ? "utf-8" : "utf-16"},
            {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
            {"hoverProvider", true},
            {"documentSymbolProvider", true},
            {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
            {"semanticTokensProvider",
             {{"legend", {{"tokenTypes", legend_types}, {"tokenModifiers", Json::array()}}},
              {"full", true}}}}},
          {"serverInfo", {{"name", "zqdc-lsp"}, {"version", ZQDC_VERSION}}}};
}

void Server::open(const Json& params) {
  const Json& document = params.at("textDocument");
  update(document.at("uri"), document.at("text"));
}

void Server::change(const Json& params) {
  std::string uri = params.at("textDocument").at("uri");
  auto found = documents_.find(uri);
  if (found == documents_.end()) return;
  // The edits go into a copy, so an entry that throws halfway leaves the stored document and its
  // analysis as they were.
  std::string text = found->second.text;
  for (const Json& change : params.at("contentChanges")) {
    if (!change.contains("range")) {
      text = change.at("text");
      continue;
    }
    // Each range counts in the text left by the changes before it, so the index is built anew for
    // every one. In "abc", a range from character 1 to 2 with the text "XY" gives the offsets 1
    // and 2 and leaves "aXYc".
    zqd::TextIndex map(text, units_);
    std::size_t from = map.offset_of(position_from(change["range"].at("start")));
    std::size_t to = map.offset_of(position_from(change["range"].at("end")));
    // With the ends reversed, to - from would wrap around to a huge count and replace() would cut
    // everything up to the end of the text.
    if (to < from) std::swap(from, to);
    text.replace(from, to - from, change.at("text").get<std::string>());
  }
  update(uri, std::move(text));
}

// A compile takes milliseconds, so every change is compiled at once.
void Server::update(const std::string& uri, std::string text) {
  // Makes the entry when the URI is new and reuses it otherwise, so opening a document again
  // overwrites its text.
  Document& document = documents_[uri];
  document.text = std::move(text);
  // The old analysis is of the old text. Over the limit it stays null, which request() and
  // publish_diagnostics() test for; a text of exactly the limit is still compiled.
  document.analysis.reset();
  if (document.text.size() <= largest_document)
    document.analysis = std::make_unique<zqd::Analysis>(zqd::analyse(document.text));
  publish_diagnostics(uri, document);
}

Json Server::range_of(const zqd::TextIndex& map, const zqd::Diagnostic& d) const {
  if (d.line == 0)
    return {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}};
  // The larger column is taken so that the range can't end before it starts: a first_column of 5
  // with a last_column of 0 ends at column 5.
  return {
      {"start", position_json(map.to_editor({d.line, d.first_column}))},
      {"end", position_json(map.editor_place(
                  map.end_of({d.line, std::max(d.last_column, d.first_column)})))}};
}

Json Server::diagnostic_json(const zqd::TextIndex& map, const zqd::Diagnostic& d) const {
  std::string message = d.message;
  if (std::string label = zqd::part_label(d); !label.empty()) message += " (" + label + ")";
  return {{"range", range_of(map, d)},
          {"severity", d.severity == zqd::Severity::error ? 1 : 2},
          {"code", d.code},
          {"source", "zqdc"},
          {"message", message}};
}

// The list replaces the client's earlier one for this URI, so it is sent even when empty:
// otherwise diagnostics that no longer hold would stay on screen.
void Server::publish_diagnostics(const std::string& uri, const Document& document) {
  Json diagnostics = Json::array();
  if (!document.analysis) {
    diagnostics.push_back(
        {{"range",
          {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}},
         {"severity", 1},
         {"code", "document-too-large"},
         {"source", "zqdc"},
         {"message", "the document is larger than the 16 MiB the language server compiles"}});
  } else {
    zqd::TextIndex map(document.text, units_);
    for (const zqd::Diagnostic& d : document.analysis->outcome.diagnostics)
      diagnostics.push_back(diagnostic_json(map, d));
  }
  send_({{"jsonrpc", "2.0"},
         {"method", "textDocument/publishDiagnostics"},
         {"params", {{"uri", uri}, {"diagnostics", diagnostics}}}});
}

// Null means the document is not open, while a missing textDocument or uri throws. The pointer
// leads into documents_ and holds until that entry is erased.
const Server::Document* Server::find(const Json& params) const {
  if (!params.contains("textDocument")) throw BadParams{"no textDocument"};
  auto found = documents_.find(params["textDocument"].at("uri").get<std::string>());
  return found == documents_.end() ? nullptr : &found->second;
}

Json Server::hover(const Document& document, const Json& params) const {
  zqd::TextIndex map(document.text, units_);
  zqd::SourcePlace place = map.to_source(position_from(params.at("position")));
  std::string text = zqd::hover_text(*document.analysis, place.line, place.column);
  // A null result is the protocol's way to say there is nothing to show here.
  if (text.empty()) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", text}}}};
}

// Each token as five numbers, each place relative to the token before it.
Json Server::semantic_tokens(const Document& document) const {
  zqd::TextIndex map(document.text, units_);
  Json data = Json::array();
  zqd::EditorPlace previous{0, 0};
  for (const zqd::SourceToken& token : document.analysis->tokens) {
    zqd::EditorPlace start = map.to_editor({token.line, token.first_column});
    zqd::EditorPlace end = map.editor_place(map.end_of({token.line, token.last_column}));
    // a token cut by a lone CR, where the editor breaks the line, is left out
    if (end.line != start.line || end.character <= start.character) continue;
    std::size_t delta_line = start.line - previous.line;
    std::size_t delta_start =
        delta_line == 0 ? start.character - previous.character : start.character;
    data.insert(data.end(), {delta_line, delta_start, end.character - start.character,
                             token_type_index(token.type), 0});
    // Reached only by a token that was sent: the client never sees those left out and counts from
    // the last one it got.
    previous = start;
  }
  return {{"data", data}};
}

// The parts, each with its lines, and the lines for every part.
Json Server::document_symbols(const Document& document) const {
  zqd::TextIndex map(document.text, units_);
  std::map<std::string, Json> parts;
  std::map<std::string, std::pair<std::size_t, std::size_t>> spans;  // first and last line
  std::set<std::size_t> seen;
  for (const zqd::CompiledCommand& c : document.analysis->commands) {
    if (!seen.insert(c.line * 2 + (c.every_part ? 1 : 0)).second) continue;
    std::string name =
        c.every_part ? "every part" : std::string("part ") + zqd::part_letter(c.part);
    Json line = {{"name", "line " + std::to_string(c.line)},
                 {"kind", 15},
                 {"range",
                  {{"start", position_json(map.to_editor({c.line, 1}))},
                   {"end", position_json(map.to_editor({c.line + 1, 1}))}}},
                 {"selectionRange",
                  {{"start", position_json(map.to_editor({c.line, 1}))},
                   {"end", position_json(map.to_editor({c.line, 2}))}}}};
    parts[name].push_back(line);
    auto [it, fresh] = spans.try_emplace(name, c.line, c.line);
    if (!fresh) it->second.second = std::max(it->second.second, c.line);
  }
  Json symbols = Json::array();
  // The map is sorted by name, which puts "every part" ahead of the names that begin with "part".
  for (auto& [name, lines] : parts) {
    auto [first, last] = spans[name];
    Json range = {{"start", position_json(map.to_editor({first, 1}))},
                  {"end", position_json(map.to_editor({last + 1, 1}))}};
    symbols.push_back({{"name", name},
                       {"kind", 3},
                       {"range", range},
                       {"selectionRange", range},
                       {"children", lines}});
  }
  return symbols;
}

// column-two: a blank after the part letter
Json Server::code_actions(const std::string& uri, const Document& document,
                          const Json& params) const {
  zqd::TextIndex map(document.text, units_);
  Json actions = Json::array();
  for (const zqd::Diagnostic& d : document.analysis->outcome.diagnostics) {
    // A code that names no warning gives an empty optional, which is unequal as well and so is
    // skipped.
    if (zqd::find_warning(d.code) != zqd::Warning::column_two) continue;
    Json range = range_of(map, d);
    zqd::EditorPlace wanted_start = position_from(params.at("range").at("start"));
    zqd::EditorPlace wanted_end = position_from(params.at("range").at("end"));
    zqd::EditorPlace at = position_from(range["start"]);
    // Only lines are compared, so the action is offered wherever on the line the cursor is.
    if (at.line < wanted_start.line || at.line > wanted_end.line) continue;
    // Start and end are the same place, so the edit inserts the blank and replaces nothing.
    Json edit = {{"range", {{"start", position_json(at)}, {"end", position_json(at)}}},
                 {"newText", " "}};
    actions.push_back({{"title", "Put a blank after the part letter"},
                       {"kind", "quickfix"},
                       {"diagnostics", {diagnostic_json(map, d)}},
                       {"isPreferred", true},
                       {"edit", {{"changes", {{uri, {edit}}}}}}});
  }
  return actions;
}

}  // namespace zqdlsp
