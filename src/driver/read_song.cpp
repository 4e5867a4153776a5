/*
 * Joins the songfile reader to mml by passing it parameter_fault.
 */
#include "mml/spelling.hpp"
#include "songfile/song_reader.hpp"

namespace zqd {

ReadResult read_song(std::span<const std::uint8_t> bytes) {
  return songfile::read_song(bytes, mml::parameter_fault);
}

}  // namespace zqd
