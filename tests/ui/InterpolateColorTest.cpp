#include "ui/InterpolateColor.h"

#include <gtest/gtest.h>

TEST(InterpolateColor, RampOverTheSpan) {
    const COLORREF three[] = {RGB(0, 0, 0), RGB(100, 200, 50), RGB(200, 0, 250)};
    const COLORREF white[] = {0xFFFFFF};
    struct {
        const COLORREF* colors;
        int count;
        int position;
        int span;
        COLORREF out;
    } cases[] = {
        {three, 3, 0, 10, RGB(0, 0, 0)},
        {three, 3, 5, 10, RGB(100, 200, 50)},
        {three, 3, 10, 10, RGB(200, 0, 250)},
        {three, 3, 1, 10, RGB(20, 40, 10)},
        {three, 3, 75, 100, RGB(150, 100, 150)}, // channels move down as well as up
        {three, 2, 3, 4, RGB(75, 150, 37)},      // truncated toward zero
        {white, 1, 7, 8, 0xFFFFFF},
        {white, 1, 0, 0, 0xFFFFFF},     // one column: no span at all
        {three, 3, 4, 0, RGB(0, 0, 0)}, // no span: the first colour, not a read past the table
    };
    for (auto& c : cases)
        EXPECT_EQ(InterpolateColor(c.colors, c.count, c.position, c.span), c.out)
            << c.count << " colours, " << c.position << "/" << c.span;
}
