#include "dialogs/build_signature.h"

#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Piece {
    std::size_t offset;  // from the start of the file
    std::string text;
};

// A file of size bytes of filler with the pieces written over it.
std::string MakeFile(std::size_t size, const std::vector<Piece>& pieces)
{
    std::string bytes(size, '.');
    for (const Piece& piece : pieces)
        bytes.replace(piece.offset, piece.text.size(), piece.text);
    return bytes;
}

std::string Signature(const std::string& version, const std::string& description)
{
    return std::string("@#Kelmerstandhoff:") + version + "#@" + description + '\0';
}

TEST(FindBuildSignature, SearchesEndAlignedBlocksFromTheLast)
{
    struct Case {
        const char* what;
        std::size_t size;
        std::vector<Piece> pieces;
        std::optional<BuildSignature> found;
    };
    const std::string sig = Signature("1.00.3", "Tarvik Remote Monitor");
    const std::string older = Signature("0.9", "Older");
    const Case cases[] = {
        {"in the last block", 1024, {{900, sig}}, BuildSignature{"1.00.3", "Tarvik Remote Monitor"}},
        {"at the very end", 512, {{512 - sig.size(), sig}}, BuildSignature{"1.00.3", "Tarvik Remote Monitor"}},
        {"255 bytes are never searched", 255, {{0, sig}}, std::nullopt},
        {"700 bytes: the first 188 are not searched", 700, {{100, sig}}, std::nullopt},
        {"700 bytes: the first whole block is", 700, {{188, sig}}, BuildSignature{"1.00.3", "Tarvik Remote Monitor"}},
        {"across a block boundary: in neither block", 1024, {{768 - 10, sig}}, std::nullopt},
        {"no ':' ends the block, the block before is searched", 1024,
         {{300, older}, {800, std::string("@#Kelmerstandhoff") + '\0' + "x:y#@z" + '\0'}},
         BuildSignature{"0.9", "Older"}},
        {"no '#@' ends the block", 1024, {{800, std::string("@#Kelmerstandhoff:1.0 Desc") + '\0'}}, std::nullopt},
        {"no blank after '#@'", 512, {{300, Signature("2", "Desc")}}, BuildSignature{"2", "Desc"}},
        {"several blanks after '#@' are skipped, inner ones kept", 512, {{300, Signature("2", "   A  B")}},
         BuildSignature{"2", "A  B"}},
        {"vendor text before the ':'", 512, {{300, std::string("@#Kelmerstandhoff GmbH:3.1#@D") + '\0'}},
         BuildSignature{"3.1", "D"}},
        {"two signatures in two blocks: the one nearer the end", 1024, {{100, older}, {900, sig}},
         BuildSignature{"1.00.3", "Tarvik Remote Monitor"}},
        {"two markers in one block: only the first is examined", 512,
         {{300, std::string("@#Kelmerstandhoff no colon") + '\0'}, {340, sig}}, std::nullopt},
        {"two markers in one block: the first complete one wins", 512, {{300, older}, {340, sig}},
         BuildSignature{"0.9", "Older"}},
        {"empty version", 512, {{300, Signature("", "Desc")}}, BuildSignature{"", "Desc"}},
        {"empty description", 512, {{300, Signature("1", "")}}, BuildSignature{"1", ""}},
        {"only blanks as description", 512, {{300, Signature("1", "   ")}}, BuildSignature{"1", ""}},
        {"description without its zero byte in the block", 512, {{512 - 20, "@#Kelmerstandhoff:1#@"}}, std::nullopt},
        {"a marker cut by the block's end", 512, {{512 - 8, "@#Kelmer"}}, std::nullopt},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = MakeFile(c.size, c.pieces);
        WriteFileBytes(dir.file("program.bin"), bytes);

        std::string version = "stale";
        std::string description = "stale";
        const int result = FindBuildSignature(dir.file("tarvikrm"), "program.bin", &version, &description);
        EXPECT_EQ(result, c.found ? 1 : 0);
        EXPECT_EQ(version, c.found ? c.found->version : "");
        EXPECT_EQ(description, c.found ? c.found->description : "");

        const auto inMemory = FindBuildSignatureInBytes(
            {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
        EXPECT_EQ(inMemory.has_value(), c.found.has_value());
        if (inMemory && c.found) {
            EXPECT_EQ(inMemory->version, c.found->version);
            EXPECT_EQ(inMemory->description, c.found->description);
        }
    }
}

TEST(FindBuildSignature, OpensTheNamedFileInTheProgramsDirectory)
{
    TempDir programDir;
    TempDir otherDir;
    WriteFileBytes(programDir.file("app.bin"), MakeFile(512, {{300, Signature("7", "Here")}}));
    WriteFileBytes(otherDir.file("app.bin"), MakeFile(512, {{300, Signature("8", "There")}}));

    std::string version;
    EXPECT_EQ(FindBuildSignature(programDir.file("tarvikrm"), otherDir.file("app.bin"), &version, nullptr), 1);
    EXPECT_EQ(version, "7") << "only the name and extension of the given path count";

    std::string description;
    EXPECT_EQ(FindBuildSignature(programDir.file("tarvikrm"), "app.bin", nullptr, &description), 1);
    EXPECT_EQ(description, "Here");
    EXPECT_EQ(FindBuildSignature(programDir.file("tarvikrm"), "missing.bin", nullptr, nullptr), 0);
    EXPECT_EQ(FindBuildSignature(programDir.path() + "/", "", nullptr, nullptr), 0) << "a directory is no file";
}

}  // namespace
