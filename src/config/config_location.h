#pragma once
// Where the configuration profile lives by default: beside the program, named after it, with the
// extension "INI" (the program tarvikrm keeps tarvikrm.INI in its own directory).
#include <string>

// The program's directory, its base name (up to the last '.' after the directory) and "INI".
std::string DefaultConfigFilePath(const std::string& programPath);
