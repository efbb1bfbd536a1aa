// A released program file (signed or not) under Wine: it starts, shows the
// same bar as the program built here, and closes with exit code 0.
//
//   released_program_tests --exe=/path/to/Velmora-<version>-x64.exe
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/windows/endtoend/RunningVelmora.h"
#include "tests/windows/harness/Harness.h"

namespace {

std::string g_releasedExe;

TEST(ReleasedProgram, StartsShowsTheBarAndClosesLikeTheBuiltOne) {
    ASSERT_FALSE(g_releasedExe.empty()) << "no --exe= given";
    harness::ScreenImage expected;
    {
        endtoend::RunningVelmora built;
        ASSERT_TRUE(built.Ok()) << "the program built here did not show its window";
        expected = built.StillPicture();
        ASSERT_EQ(built.CloseWithEscape(), 0u);
    }
    endtoend::RunningVelmora released(harness::WinePath(g_releasedExe));
    ASSERT_TRUE(released.Ok()) << g_releasedExe << " did not show its window and bar";
    EXPECT_EQ(endtoend::PictureDifference(expected, released.StillPicture(), "released-program"), "");
    EXPECT_EQ(released.CloseWithEscape(), 0u) << "exit code (above 0xFFFF: it did not end)";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--exe=", 0) == 0) g_releasedExe = arg.substr(6);
    }
    return RUN_ALL_TESTS();
}
