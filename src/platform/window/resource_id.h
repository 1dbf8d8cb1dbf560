#pragma once
// The 16-bit number that a resource (menu, dialog template, string, bitmap, icon, help table) and
// a window of a dialog are known by.
#include <cstdint>

using ResourceId = std::uint16_t;
