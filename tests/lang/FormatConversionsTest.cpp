// Which translated texts may stand for a built-in format: the same conversions in the same order,
// whatever their flags, widths and precisions.
#include <gtest/gtest.h>

#include "lang/FormatConversions.h"

namespace {

TEST(FormatConversions, TranslationMustAskForTheBuiltInArguments) {
    // The size prefix and the conversion letter both count, so "%ld" and even "%i" are refused for
    // "%d". A width or precision given as "*" takes an int argument of its own: "%*d" matches
    // itself but not "%d", while "%5d" and "%+.3d" take nothing extra and pass.
    const struct {
        // The translation is the first argument of HasSameConversions. In "50% off" the space is a
        // printf flag, so "% o" reads as an octal conversion for which the built-in text passes no
        // argument.
        const wchar_t* translated;
        const wchar_t* builtIn;
        bool same;
    } cases[] = {
        {L"%d items", L"%d 项目(s)", true},
        {L"items: %5d", L"%d 项目(s)", true},
        {L"%-08d", L"%d", true},
        {L"%+.3d", L"%d", true},
        {L"%s, %d", L"%s: %d", true},
        {L"100%% of %d", L"%d", true},
        {L"%%s is no conversion", L"none here", true},
        {L"plain", L"plain too", true},
        {L"%ls", L"%ls", true},
        {L"%I64d", L"%I64d", true},
        {L"%*d", L"%*d", true},
        {L"%s items %s %s", L"%d 项目(s)", false},
        {L"%s items", L"%d 项目(s)", false},
        {L", %s selected", L",选定 %d ", false},
        {L"%d in %s", L"%s: %d", false},
        {L"%s", L"%s: %d", false},
        {L"%s: %d %d", L"%s: %d", false},
        {L"%d", L"no conversion", false},
        {L"50% off", L"no conversion", false},
        {L"ends in %", L"no conversion", false},
        {L"%y", L"no conversion", false},
        {L"%n", L"%d", false},
        {L"%i", L"%d", false},
        {L"%x", L"%d", false},
        {L"%ld", L"%d", false},
        {L"%I64d", L"%d", false},
        {L"%hs", L"%s", false},
        {L"%*d", L"%d", false},
        {L"%.*s", L"%s", false},
        {L"%5.2s", L"%.*s", false},
        {L"%d%%", L"%d%%", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.same, HasSameConversions(c.translated, c.builtIn)) << c.translated << L" / " << c.builtIn;
}

} // namespace
