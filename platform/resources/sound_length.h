#pragma once
// How long a sound file plays, read from its headers alone, without decoding it: RIFF WAVE files and
// Ogg Vorbis files (what the game ships), told apart by their first bytes, not by the file's name.
#include <string>

namespace eng {

// Seconds of sound in `file`; 0 when it is neither a WAV nor an Ogg Vorbis file, or when its headers
// are damaged. A cut-off file counts only the sound it still holds.
float SoundLength(const std::string& file);

}  // namespace eng
