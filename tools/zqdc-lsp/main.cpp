// zqdc-lsp: the language server for MML sources, over standard input and
// output. It compiles each document on every change and publishes its
// errors and warnings, and answers hover, semantic tokens, document symbols
// and quick fixes.
#include <cstdio>
#include <string>

#include "common/command_line.hpp"
#include "server.hpp"
#include "transport.hpp"

namespace {

const zqdtools::Option options[] = {zqdtools::help_option, zqdtools::version_option};

const zqdtools::ProgramInfo program{
    "zqdc-lsp", "",
    "The language server for zqdc's MML: the Language Server Protocol on standard\n"
    "input and output, for an editor to start.",
    "Exit status: 0 after the client's shutdown and exit, 1 otherwise.", options};

}  // namespace

int main(int argc, char** argv) {
  zqdtools::CommandLine line;
  // A status here means that help, the version or a usage error has already been printed.
  if (auto status = zqdtools::parse_program_arguments(program, argc, argv, line)) return *status;
  if (!line.operands.empty()) return zqdtools::usage_error(program, "no arguments, please");

  // Declared before the server, whose callback holds a reference to it, so it outlives the server.
  bool output_failed = false;
  // Messages are dumped compactly, and invalid UTF-8 in them is replaced rather than making dump
  // throw. A failed write only sets the flag, which the loop tests once the current message has
  // been handled.
  zqdlsp::Server server([&](const zqdlsp::Json& message) {
    if (!zqdlsp::write_message(
            stdout, message.dump(-1, ' ', false, zqdlsp::Json::error_handler_t::replace)))
      output_failed = true;
  });
  while (!server.exit_requested() && !output_failed) {
    zqdlsp::ReadResult read = zqdlsp::read_message(stdin);
    switch (read.status) {
      case zqdlsp::ReadStatus::message: server.handle(read.body); break;
      // The loop ends as soon as an exit is requested, so an end of input seen here always came
      // too early.
      case zqdlsp::ReadStatus::end_of_input:
        std::fputs("zqdc-lsp: the input ended before the client asked the server to exit\n",
                   stderr);
        return 1;
      case zqdlsp::ReadStatus::too_large:
        // The shift turns bytes into whole MiB.
        std::fprintf(stderr, "zqdc-lsp: a message is larger than the %zu MiB the server reads\n",
                     zqdlsp::largest_message >> 20);
        return 1;
      case zqdlsp::ReadStatus::bad_header:
        std::fputs("zqdc-lsp: a message has no Content-Length header\n", stderr);
        return 1;
    }
  }
  // Tested before the server's own status, so a failed write gives 1 even when the client had
  // asked for the exit.
  if (output_failed) {
    std::fputs("zqdc-lsp: can't write to standard output\n", stderr);
    return 1;
  }
  return server.exit_status();
}
