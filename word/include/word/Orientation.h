#pragma once
// The page orientation, with the values the word processor's PageSetup.Orientation takes.

namespace word {

enum class Orientation { Portrait = 0, Landscape = 1 };

} // namespace word
