// The language server: documents as the editor has them, compiled on every
// change, and the answers to its requests.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "zqd/text_index.hpp"
#include "zqd/analysis.hpp"

namespace zqdlsp {

using Json = nlohmann::json;

// A document larger than this is not compiled: an editor's buffer, not a
// song, and too slow to compile on every keystroke.
constexpr std::size_t largest_document = std::size_t{16} << 20;

class Server {
 public:
  // `send` writes a message to the client.
  explicit Server(std::function<void(const Json&)> send) : send_(std::move(send)) {}

  // Handles one message from the client.
  void handle(const std::string& body);

  bool exit_requested() const { return exit_requested_; }
  // The exit status the protocol asks for: 0 after a shutdown request.
  int exit_status() const { return shutdown_ ? 0 : 1; }

 private:
  struct Document {
    std::string text;
    std::unique_ptr<zqd::Analysis> analysis;  // none when too large
  };

  void request(const Json& id, const std::string& method, const Json& params);
  void notification(const std::string& method, const Json& params);
  void reply(const Json& id, Json result);
  void reply_error(const Json& id, int code, const std::string& message);

  Json initialize(const Json& params);
  void open(const Json& params);
  void change(const Json& params);
  void update(const std::string& uri, std::string text);
  void publish_diagnostics(const std::string& uri, const Document& document);

  Json hover(const Document& document, const Json& params) const;
  Json semantic_tokens(const Document& document) const;
  Json document_symbols(const Document& document) const;
  Json code_actions(const std::string& uri, const Document& document, const Json& params) const;

  Json range_of(const zqd::TextIndex& map, const zqd::Diagnostic& diagnostic) const;
  Json diagnostic_json(const zqd::TextIndex& map, const zqd::Diagnostic& diagnostic) const;
  const Document* find(const Json& params) const;

  std::function<void(const Json&)> send_;
  std::map<std::string, Document> documents_;
  zqd::TextUnits units_ = zqd::TextUnits::utf16;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exit_requested_ = false;
};

}  // namespace zqdlsp
