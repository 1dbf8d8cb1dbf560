#pragma once
// The files the exporter is told to read (the web config and the TLS files it names) are read
// whole with the careful reader, and a failure is told with the file's name.
#include <cstddef>
#include <string>

// False with "PATH: reason" when path is not a regular file of at most limit bytes that can be read.
bool ReadNamedFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error);
