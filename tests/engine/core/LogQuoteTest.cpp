#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(LogQuoteTest, QuotesEscapesAndCutsLongValues) {
    const struct {
        std::string text;
        size_t max;
        std::string expected;
    } cases[] = {
        {"music_volume", 64, "\"music_volume\""},
        {"", 64, "\"\""},
        {"a \"b\" \\ c", 64, "\"a \\\"b\\\" \\\\ c\""},
        {"line\nnext\tx\x01\x7f", 64, "\"line\\nnext\\tx\\x01\\x7F\""},  // one line, whatever the value holds
        {std::string(40'000'000, 'x'), 8, "\"xxxxxxxx...\" (40000000 bytes)"},
        {"abcdefgh", 8, "\"abcdefgh\""},  // exactly the limit: nothing cut
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 3, "\"\xc3\xa9...\" (6 bytes)"},  // never half a character
    };
    for (const auto& c : cases) EXPECT_EQ(Log::Quote(c.text, c.max), c.expected) << c.text.substr(0, 20);
    EXPECT_LT(Log::Quote(std::string(1 << 20, 'y')).size(), 100u) << "the default keeps a line short";
}

}  // namespace
}  // namespace engine
