#pragma once
// Letter case and words as the system's names, keywords and commands are compared: only the
// letters A to Z change case; every other byte (code page 850 or UTF-8 letters among them) stays
// as it is, whatever locale the process runs in.
#include <string>
#include <string_view>
#include <vector>

char AsciiUpper(char c);
char AsciiLower(char c);
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

// The same text but for the case of the letters A to Z.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The words of text: the runs between the separator characters (a run of separators counts as
// one, separators at either end give no empty word).
std::vector<std::string_view> SplitWords(std::string_view text, std::string_view separators);

// The lines of a text file: split at each line feed, with a carriage return before it dropped (CRLF
// files read as LF ones). A line feed at the end does not start another, empty line.
std::vector<std::string_view> SplitLines(std::string_view text);
