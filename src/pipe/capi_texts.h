#pragma once
// CAPI status codes as the list shows them, with the texts of the error text file "TARVIKRM.ERR".
// Each line of the file: four hex digits, one separator, the text.
#include "platform/os/careful_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kErrorTextFileName = "TARVIKRM.ERR";

// A row's text buffer holds at most this many characters (256 bytes with the zero).
inline constexpr std::size_t kCapiTextLimit = 255;

// The code as the list shows it without a text: "%04X".
std::string CapiCodeText(std::int32_t code);

// From the bytes of such a file: "%04X", or "%04X: text" with the rest of the first line whose
// number equals code (the line end read with it included). At most 255 characters: a longer text
// is cut there.
std::string CapiTextFromBytes(std::int32_t code, const std::string& bytes);

// Where "TARVIKRM.ERR" is looked for, first place first: the current directory, the directory of
// programPath (the program file's full path; empty: neither this nor the next) and the data
// directory installed beside it (InstalledDataDirectory); in each place the file of the user's
// language first, "TARVIKRM-en.ERR" in English (UiFileNames, platform/os/ui_text.h).
std::vector<std::string> ErrorTextFileCandidates(const std::string& programPath);

// How the file is taken at each of those places: the current directory may be anybody's, so it
// must be a regular file of at most 1 MiB, and the user's or root's where others can write the
// directory. Texts are a few kilobytes.
inline constexpr OutsideFileLimits kErrorTextFileLimits{1024 * 1024};

// What a cell shows of a text: everything but line-end characters.
std::string WithoutLineEnds(std::string_view text);
