// Reads a song file back into the song model, checking every byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "zqd/song.hpp"

namespace zqd::songfile {

// How a parameter that no compile writes is described; the words name the
// command that writes the event, which only the MML side knows.
using ParameterFaultWords = std::string (*)(Event event, std::uint8_t parameter);

ReadResult read_song(std::span<const std::uint8_t> bytes, ParameterFaultWords parameter_fault);

}  // namespace zqd::songfile
