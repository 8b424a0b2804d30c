#pragma once
// The numbers 0 to 99 in words, in the catalogue's language, for the
// grown-ups check: "seven", "fourteen", "thirty-six".

#include <string>

#include "utility/catalogue.h"

namespace numberWords {

inline constexpr int kCount = 100;

// n in words; a number outside 0 to 99 in digits.
std::string inWords(const catalogue::Catalogue& words, int n);

}  // namespace numberWords
