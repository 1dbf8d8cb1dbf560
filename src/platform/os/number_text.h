#pragma once
// The scanning that every number read from a text shares, in the C library's manner: leading
// white space, an optional sign, then digits up to the first other character.
#include <string_view>

// Removes leading white space and a '+' or '-' from text; returns whether the sign was '-'.
bool TakeSpaceAndSign(std::string_view& text);

// The value of a hexadecimal digit in either case, or -1.
int HexDigitValue(char c);
