#include "support/plain_ini_reader.h"

#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Every text goes out in hex, so that no byte of it can be confused with the separators.
constexpr const char* kScript = R"(import configparser, sys
parser = configparser.ConfigParser(interpolation=None)
parser.optionxform = str
try:
    with open(sys.argv[1], encoding='utf-8') as f:
        parser.read_file(f)
except Exception as e:
    print('ERROR', type(e).__name__, repr(str(e)))
    sys.exit(0)
for section in parser.sections():
    for key, value in parser.items(section, raw=True):
        print('ENTRY', *('x' + text.encode().hex() for text in (section, key, value)))
)";

std::string FromHex(const std::string& token)
{
    std::string out;
    for (std::size_t i = 1; i + 1 < token.size(); i += 2)
        out += static_cast<char>(std::stoi(token.substr(i, 2), nullptr, 16));
    return out;
}

}  // namespace

std::optional<PlainIniReading> ReadWithPlainIniReader(const std::string& path)
{
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        return std::nullopt;
    TempDir scratch;
    const std::string script = scratch.file("read_ini.py");
    WriteFileBytes(script, kScript);
    const std::string command = "python3 '" + script + "' '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char chunk[4096];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe))
        output.append(chunk, got);
    const int status = ::pclose(pipe);

    PlainIniReading reading;
    reading.read = status == 0;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "ENTRY") {
            std::string section, key, value;
            words >> section >> key >> value;
            reading.entries.push_back({FromHex(section), FromHex(key), FromHex(value)});
        } else {
            reading.read = false;
            reading.error += line + "\n";
        }
    }
    return reading;
}
