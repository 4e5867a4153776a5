// The formats a song renders to: one table that zqdrender's options, its
// help and man page, and the playground's downloads all read.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "zqd/playback.hpp"
#include "zqd/song.hpp"
#include "zqd/source_map.hpp"

namespace zqd {

enum class OutputFormat : std::uint8_t { wav, midi, svg };

// Where a rendering's bytes go, in order.
using ByteSink = std::function<void(std::span<const std::uint8_t> bytes)>;

// What a render is made of: the song, the preview's account of how it
// plays, and, when it was compiled from a source, which command wrote each
// record.
struct RenderInput {
  const Song& song;
  const Timeline& timeline;
  const SourceMap* sources = nullptr;
  std::function<void(double)> progress = {};  // told the share done, 0 to 1
  unsigned heard = 0x3ff;                     // the parts that sound, bit 0 for part A
};

struct FormatInfo {
  OutputFormat format;
  std::string_view name;        // as --format takes it
  std::string_view extension;   // of the file, without the dot
  std::string_view media_type;  // for a download
  std::string_view description;
  // a song file will do, or only an MML source compiled in memory will
  bool needs_source;
  // Hands the file's bytes to `out` piece by piece, as they are made: a WAV
  // file's header (its sizes known from the timeline) and then each block.
  void (*write)(const RenderInput& input, const ByteSink& out);
};

std::span<const FormatInfo> output_formats();

// The format of a name or an extension ("mid" and "midi" alike); nullptr for none.
const FormatInfo* find_format(std::string_view name);

const FormatInfo& format_info(OutputFormat format);

// A whole rendering in memory, for a caller that keeps it anyway.
std::vector<std::uint8_t> render_bytes(const FormatInfo& format, const RenderInput& input);

}  // namespace zqd
