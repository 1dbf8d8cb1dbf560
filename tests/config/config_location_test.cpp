#include "config/config_location.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigLocation, ProfileSitsBesideTheProgramNamedAfterIt)
{
    const struct {
        const char* program;
        const char* profile;
    } cases[] = {
        {"/opt/tarvik/bin/tarvikrm", "/opt/tarvik/bin/tarvikrm.INI"},
        {"/opt/tarvik/bin/TARVIKRM.EXE", "/opt/tarvik/bin/TARVIKRM.INI"},
        {"/opt/v1.2/tarvikrm", "/opt/v1.2/tarvikrm.INI"},
        {"tarvikrm", "tarvikrm.INI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultConfigFilePath(c.program), c.profile) << c.program;
}

}  // namespace
