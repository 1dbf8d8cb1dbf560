#pragma once
// CAPI status codes as the list shows them, with the texts of the error text file "TARVIKRM.ERR".
// Each line of the file: four hex digits, one separator, the text. The file is read afresh on
// every lookup, so edits show up with the next changed sample.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kErrorTextFileName = "TARVIKRM.ERR";

// "%04X", or "%04X: text" with the rest of the first line whose number equals code (the line end
// read with it included). At most 255 characters: a longer text is cut there.
std::string CapiTextFromFile(std::int32_t code, const std::string& filePath);

// The text for code from the first "TARVIKRM.ERR" of: the current directory, the directory of
// programPath (the program file's full path; empty: neither this nor the next) and the data
// directory installed beside it (InstalledDataDirectory).
std::string LookUpCapiText(std::int32_t code, const std::string& programPath);

// What a cell shows of a text: everything but line-end characters.
std::string WithoutLineEnds(std::string_view text);
