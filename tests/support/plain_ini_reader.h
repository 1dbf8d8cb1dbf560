#pragma once
// Reads an INI file the way an ordinary reader does: Python's configparser with interpolation off
// and key case kept. Tests use it to prove that files we write are plain INI files.
#include <optional>
#include <string>
#include <vector>

struct PlainIniEntry {
    std::string section;
    std::string key;
    std::string value;
    bool operator==(const PlainIniEntry&) const = default;
};

struct PlainIniReading {
    bool read = false;   // false: the reader refused the file; error says why
    std::string error;
    std::vector<PlainIniEntry> entries;  // in file order
};

// Nothing when python3 is not installed.
std::optional<PlainIniReading> ReadWithPlainIniReader(const std::string& path);
