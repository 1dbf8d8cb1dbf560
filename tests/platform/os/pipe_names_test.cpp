#include "platform/os/pipe_names.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct NameCase {
    const char* name;
    std::optional<std::string> relativeToRoot;  // nullopt: not a pipe name
};

TEST(PipeNames, MapsOs2NamesIntoThePipeRoot)
{
    TempPipeRoot pipeRoot;
    const NameCase cases[] = {
        {"\\PIPE\\TARVIK.CMD", "/TARVIK.CMD"},
        {"\\pipe\\tarvik.cmd", "/TARVIK.CMD"},
        {"/PIPE/Tarvik.Cmd", "/TARVIK.CMD"},
        {"\\PIPE\\SUB\\name", "/SUB/NAME"},
        {"\\PIPE\\", std::nullopt},
        {"TARVIK.CMD", std::nullopt},
        {"", std::nullopt},
        {"\\PIPEX\\A", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = PipeSocketPath(c.name);
        if (!c.relativeToRoot)
            EXPECT_FALSE(path.has_value());
        else
            EXPECT_EQ(path, pipeRoot.root() + *c.relativeToRoot);
    }
}

TEST(PipeNames, AbsolutePathsStandAsTheyAreUnlessTooLongForASocket)
{
    EXPECT_EQ(PipeSocketPath("/run/x/Sock"), "/run/x/Sock");
    EXPECT_FALSE(PipeSocketPath("/" + std::string(200, 'a')).has_value());
}

}  // namespace
