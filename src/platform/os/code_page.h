#pragma once
// The server speaks code page 850; people and files here use UTF-8. Names stay raw bytes inside
// the program and pass through these only to be shown or when typed by a person.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Every byte has a character in code page 850, so this fails only when the system lacks the
// converter.
std::optional<std::string> Cp850ToUtf8(std::string_view bytes);

// Fails for text that is not UTF-8 or has characters that code page 850 cannot write.
std::optional<std::string> Utf8ToCp850(std::string_view text);

// For showing: the UTF-8 text, or, should conversion fail, the bytes with everything beyond
// ASCII replaced by '?'.
std::string Cp850ToUtf8ForDisplay(std::string_view bytes);

// One UTF-8 sequence, strictly as Python's decoder takes it: no overlong forms, no surrogates,
// nothing above U+10FFFF. Returns its length, 0 when the bytes at `at` are not one.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at, char32_t& codePoint);

// Whether all of text is such sequences.
bool IsUtf8(std::string_view text);
