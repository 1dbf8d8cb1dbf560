#pragma once
// The texts a screenshot of the program carries in its "Description" text (the program's
// --screenshot option): the shown window's texts, one a line, a list's rows with their cells
// apart by tabs. Empty when the picture has none.
#include <string>

std::string PictureTexts(const std::string& png);
