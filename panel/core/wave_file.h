#pragma once
// A look at a WAVE file before it is handed to the sound player: Qt's sample loader waits for
// ever for the bytes of a file that ends before its sound data does, and the next sound then
// hangs the program.
#include <string>

namespace zelvo::panel {

// Whether the file opens and holds a RIFF WAVE header and a "data" chunk that ends inside the
// file (chunks before it are stepped over).
bool isCompleteWaveFile(const std::string& path);

}  // namespace zelvo::panel
