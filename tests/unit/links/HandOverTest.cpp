#include "links/core/HandOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace links {
namespace {

// How many hand-overs one click makes when the shell answers with `answers`
// in turn (the last one again if there are more hand-overs than answers).
int HandOversWith(const std::vector<intptr_t>& answers) {
    int calls = 0;
    HandOverLink([&] {
        const intptr_t answer = answers[std::min<size_t>(static_cast<size_t>(calls), answers.size() - 1)];
        ++calls;
        return answer;
    });
    return calls;
}

struct Case {
    const char* what;
    std::vector<intptr_t> answers;
    int handOvers;
};

// ShellExecute answers above 32 on success and with a code of 32 or less on
// failure.
TEST(HandOver, OnlyAHandlerThatFailedToStartIsTriedAgainAndOnlyOnce) {
    const Case cases[] = {
        {"handed over", {33}, 1},
        {"handed over, a higher answer", {42}, 1},
        {"out of memory or resources, then handed over", {0, 33}, 2},
        {"out of memory, then handed over", {8, 33}, 2},
        {"the handler did not start, then it did", {11, 42}, 2},
        {"the handler never starts", {11}, 2},
        {"out of resources each time", {0}, 2},
        {"no handler for this kind of link", {31}, 1},
        {"the handler's program is not there", {2}, 1},
        {"its folder is not there", {3}, 1},
        {"access denied", {5}, 1},
        {"sharing violation", {26}, 1},
        {"the association is incomplete", {27}, 1},
        {"the conversation with the handler timed out", {28}, 1},
        {"the conversation with the handler failed", {29}, 1},
        {"the handler was busy talking", {30}, 1},
        {"a library was not found", {32}, 1},
        {"a code just below the first success", {12}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HandOversWith(c.answers), c.handOvers) << c.what;
    }
}

}  // namespace
}  // namespace links
