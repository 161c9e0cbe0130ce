// Records of universal files read as they stand, for datasets whose records
// may be empty lines or hold text with blanks (58, 151, 164): one physical
// line at a time, its words, its fixed columns, and the walk from dataset
// to dataset by their number lines.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

// At most this many characters of a record are kept (records are 80
// columns; longer lines are cut, never stored whole).
constexpr std::size_t UFF_RECORD_KEEP = 256;

// Reads one line: the characters up to its line end (LF, CR LF or a CR
// alone), the end not included, at most UFF_RECORD_KEEP of them kept. An
// empty line is a line. False at the end of the file (nothing read).
// lineFeedOnly: only LF ends the line (a CR before it is cut), as the text
// lines of a binary dataset are counted.
bool ReadUffRecord(std::istream& in, std::string& line, bool lineFeedOnly = false);

// A record that is the dataset delimiter: the one word "-1".
bool IsUffDelimiter(std::string_view line);

// The blank-separated words of a record (blanks: space, tab, CR, form feed).
void UffWordsOf(std::string_view line, std::vector<std::string_view>& words);

// Columns [from, from + width) of a record (1-based `from`, as formats
// count them), blanks at both ends cut; empty past the record's end.
std::string_view UffColumns(std::string_view line, std::size_t from, std::size_t width);
// The record with the blanks at its end cut.
std::string UffTrimmedRecord(std::string_view line);

// A whole word as a base-10 integer (a sign allowed) or as a real (E or D
// exponent allowed): true and its value when the word is one.
bool UffIntOf(std::string_view word, long& value);
bool UffRealOf(std::string_view word, double& value);

// The number line of a dataset, read as the line after its opening "-1":
// the dataset's number ("58" and "58b" are both 58) and, for a binary
// dataset 58b, what its line gives.
struct UffDatasetLine {
  long number = -1;
  bool binary = false;
  long byteOrder = 0;    // 1 little-endian, 2 big-endian
  long floatFormat = 0;  // 2 IEEE 754
  long textLines = 0;    // records of text before the binary values
  long long bytes = 0;   // bytes of binary values
};

// From a position between datasets: passes to the next opening "-1" and
// reads the number line after it. False when the file ends first.
bool NextUffDataset(std::istream& in, UffDatasetLine& dataset, char** words);
// Passes the rest of a dataset from the position after its number line
// (a binary dataset's bytes by their count), its closing "-1" included.
// False when the file ends first.
bool SkipUffDataset(std::istream& in, const UffDatasetLine& dataset, char** words);
