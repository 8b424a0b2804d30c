/*
 * Gives a number as a word in the language of the catalogue passed in. The table holds the English
 * words in counting order, so a number is its own index, and the translation is looked up only
 * when inWords() is called. An entry must therefore keep its place, and its text must stay the
 * same as the message the translations are filed under. The array's size is fixed by kCount:
 * raising that without adding words would leave null pointers at the end, which the range check
 * would let through.
 */
#include "gameplay/numberWords.h"

#include <array>

namespace numberWords {

namespace {
// The numbers in English, each a message of its own in the context
// "number": languages build their number words in ways of their own (the
// tens after the ones, whole words for each number, other joints), so a
// translator gives each one as the language says it.
const std::array<const char*, kCount> kWords = {
    NC_("number", "zero"), NC_("number", "one"), NC_("number", "two"), NC_("number", "three"),
    NC_("number", "four"), NC_("number", "five"), NC_("number", "six"), NC_("number", "seven"),
    NC_("number", "eight"), NC_("number", "nine"), NC_("number", "ten"), NC_("number", "eleven"),
    NC_("number", "twelve"), NC_("number", "thirteen"), NC_("number", "fourteen"), NC_("number", "fifteen"),
    NC_("number", "sixteen"), NC_("number", "seventeen"), NC_("number", "eighteen"), NC_("number", "nineteen"),
    NC_("number", "twenty"), NC_("number", "twenty-one"), NC_("number", "twenty-two"), NC_("number", "twenty-three"),
    NC_("number", "twenty-four"), NC_("number", "twenty-five"), NC_("number", "twenty-six"), NC_("number", "twenty-seven"),
    NC_("number", "twenty-eight"), NC_("number", "twenty-nine"), NC_("number", "thirty"), NC_("number", "thirty-one"),
    NC_("number", "thirty-two"), NC_("number", "thirty-three"), NC_("number", "thirty-four"), NC_("number", "thirty-five"),
    NC_("number", "thirty-six"), NC_("number", "thirty-seven"), NC_("number", "thirty-eight"), NC_("number", "thirty-nine"),
    NC_("number", "forty"), NC_("number", "forty-one"), NC_("number", "forty-two"), NC_("number", "forty-three"),
    NC_("number", "forty-four"), NC_("number", "forty-five"), NC_("number", "forty-six"), NC_("number", "forty-seven"),
    NC_("number", "forty-eight"), NC_("number", "forty-nine"), NC_("number", "fifty"), NC_("number", "fifty-one"),
    NC_("number", "fifty-two"), NC_("number", "fifty-three"), NC_("number", "fifty-four"), NC_("number", "fifty-five"),
    NC_("number", "fifty-six"), NC_("number", "fifty-seven"), NC_("number", "fifty-eight"), NC_("number", "fifty-nine"),
    NC_("number", "sixty"), NC_("number", "sixty-one"), NC_("number", "sixty-two"), NC_("number", "sixty-three"),
    NC_("number", "sixty-four"), NC_("number", "sixty-five"), NC_("number", "sixty-six"), NC_("number", "sixty-seven"),
    NC_("number", "sixty-eight"), NC_("number", "sixty-nine"), NC_("number", "seventy"), NC_("number", "seventy-one"),
    NC_("number", "seventy-two"), NC_("number", "seventy-three"), NC_("number", "seventy-four"), NC_("number", "seventy-five"),
    NC_("number", "seventy-six"), NC_("number", "seventy-seven"), NC_("number", "seventy-eight"), NC_("number", "seventy-nine"),
    NC_("number", "eighty"), NC_("number", "eighty-one"), NC_("number", "eighty-two"), NC_("number", "eighty-three"),
    NC_("number", "eighty-four"), NC_("number", "eighty-five"), NC_("number", "eighty-six"), NC_("number", "eighty-seven"),
    NC_("number", "eighty-eight"), NC_("number", "eighty-nine"), NC_("number", "ninety"), NC_("number", "ninety-one"),
    NC_("number", "ninety-two"), NC_("number", "ninety-three"), NC_("number", "ninety-four"), NC_("number", "ninety-five"),
    NC_("number", "ninety-six"), NC_("number", "ninety-seven"), NC_("number", "ninety-eight"), NC_("number", "ninety-nine"),
};
}  // namespace

// Nothing is remembered between calls, so the same n follows whichever catalogue is given. The
// grown-ups check passes the two numbers of its sum, which lie between 2 and 99 and so come out as
// words; its answer does not pass through here.
std::string inWords(const catalogue::Catalogue& words, int n) {
  // Keeps the index inside the table: 99 is the last number with a word, while 100 gives "100" and
  // -1 gives "-1", without asking the catalogue.
  if (n < 0 || n >= kCount) return std::to_string(n);
  // The context must match the one in the table's entries. For 36 the whole "thirty-six" is looked
  // up, not "thirty" and "six".
  return words.tr("number", kWords[static_cast<size_t>(n)]);
}

}  // namespace numberWords
