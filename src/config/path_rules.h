#pragma once
// The program's own rules for taking a path apart and putting one together. '\' and '/' are
// both directory separators. Paths are UTF-8: the bytes of a multi-byte character are stepped
// over as one character, so none of them is ever taken for ':', '\', '/' or '.'.
#include <string>
#include <string_view>

struct PathParts {
    std::string drive;      // a letter and ':', or empty
    std::string directory;  // up to and including the last separator, or empty
    std::string baseName;   // after the directory, up to the last '.'
    std::string extension;  // from that last '.' on, the '.' included, or empty
};

// "C:\PROG\TARVIKRM.EXE" gives "C:", "\PROG\", "TARVIKRM", ".EXE". Without a trailing separator
// the last component is a base name: "/etc/cfg" gives "/", "cfg".
PathParts SplitPath(std::string_view path);

// Any part may be empty. A drive gives its first character and ':'; a directory is ended with a
// separator when it has none at its end ('\' when it uses only '\', else '/'); an extension gets
// its '.' when it lacks one.
std::string MakePath(std::string_view drive, std::string_view directory, std::string_view baseName = {},
                     std::string_view extension = {});
