#include "pipe/user_list_bound.h"

#include <gtest/gtest.h>

namespace {

UserEntry User(std::string name, std::string number = "0301", std::string protocol = "X.75")
{
    return {std::move(name), std::move(number), std::move(protocol)};
}

TEST(UserListBound, TheFirstUserComingRoundAgainEndsTheListButAnotherOfItsNameDoesNot)
{
    UserListBound bound;
    EXPECT_TRUE(bound.Take(User("anna")));
    EXPECT_TRUE(bound.Take(User("bert")));
    EXPECT_TRUE(bound.Take(User("anna", "0302")));
    EXPECT_TRUE(bound.Take(User("anna", "0301", "PPP")));
    EXPECT_FALSE(bound.Take(User("anna")));
}

TEST(UserListBound, NoMoreThanTheLimitAreTaken)
{
    UserListBound bound;
    for (std::size_t i = 0; i < kMaxListedUsers; ++i) {
        // Appended, not a literal plus a string: that makes GCC 12 at -O3 warn falsely of
        // overlapping copies (-Wrestrict).
        std::string name = "u";
        name += std::to_string(i);
        ASSERT_TRUE(bound.Take(User(name))) << i;
    }
    EXPECT_FALSE(bound.Take(User("one-more")));
}

}  // namespace
