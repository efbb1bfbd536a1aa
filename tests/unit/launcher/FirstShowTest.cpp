#include "launcher/core/FirstShow.h"

#include <gtest/gtest.h>

#include <optional>

namespace launcher::core {
namespace {

struct ShowCase {
    std::optional<int> startup;
    FirstShow expected;
};

class FirstShowTest : public testing::TestWithParam<ShowCase> {};

TEST_P(FirstShowTest, NeverMaximisesAndMinimisesOnlyWhenAsked) {
    EXPECT_EQ(FirstShowFor(GetParam().startup), GetParam().expected);
}

// Every show command the platform has (SW_HIDE 0 to SW_FORCEMINIMIZE 11),
// none, and numbers beyond them.
INSTANTIATE_TEST_SUITE_P(
    Commands, FirstShowTest,
    testing::Values(ShowCase{std::nullopt, FirstShow::Normal}, ShowCase{0, FirstShow::Normal},
                    ShowCase{1, FirstShow::Normal}, ShowCase{2, FirstShow::Minimised},
                    ShowCase{3, FirstShow::Normal}, ShowCase{4, FirstShow::Normal}, ShowCase{5, FirstShow::Normal},
                    ShowCase{6, FirstShow::MinimisedInactive}, ShowCase{7, FirstShow::MinimisedInactive},
                    ShowCase{8, FirstShow::Normal}, ShowCase{9, FirstShow::Normal}, ShowCase{10, FirstShow::Normal},
                    ShowCase{11, FirstShow::MinimisedInactive}, ShowCase{12, FirstShow::Normal},
                    ShowCase{-1, FirstShow::Normal}, ShowCase{0xFFFF, FirstShow::Normal}));

// The answer goes to ShowWindow as it is, so it must be the platform's own
// number: SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMINNOACTIVE.
TEST(FirstShowCommand, IsThePlatformsShowCommand) {
    EXPECT_EQ(static_cast<int>(FirstShow::Normal), 1);
    EXPECT_EQ(static_cast<int>(FirstShow::Minimised), 2);
    EXPECT_EQ(static_cast<int>(FirstShow::MinimisedInactive), 7);
}

}  // namespace
}  // namespace launcher::core
