// The password scrambler: a byte-wise exclusive-or with a stream drawn from
// the program's random-number generator, seeded from the key. Applying it
// twice with the same key and count restores the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace model {

// Scrambles bytes 0 .. n-2 of `area` in place (the last byte stays) with a
// key of 1 to 255 characters (longer keys are cut), then reseeds the
// generator from the time of day. An empty key or n = 0 leaves the area and
// the generator alone.
void ScrambleBytes(std::uint8_t* area, std::size_t n, std::string_view key);

// Scrambles a lock text of at most 8 characters (longer is cut) with the key
// cut to 8 characters; the result has the same length.
std::string ScrambleLock(std::string_view lock, std::string_view key);

}  // namespace model
