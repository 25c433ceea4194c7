// Splitting of comma-separated lines: words separated by commas outside double quotes.
#pragma once

#include <string>

namespace rpt::device {

// Copies word n (from 0) of line[from, to) into out and returns its length; -1 (out empty) for a
// negative n. A double quote toggles quoting and is dropped; a comma inside quotes belongs to the
// word; quoting is cleared at each separating comma.
int getWord(int n, int from, int to, const std::string& line, std::string& out);
// The same, with ASCII capitals lowered.
int getLowWord(int n, int from, int to, const std::string& line, std::string& out);
// Copies from pos up to the next comma, the end (length) or limit - 1 characters; moves pos past
// the stopping character and returns the length copied. No quoting.
int getNextWordLength(int& pos, int length, const std::string& text, int limit, std::string& out);

}  // namespace rpt::device
