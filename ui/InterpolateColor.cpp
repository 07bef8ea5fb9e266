#include "ui/InterpolateColor.h"

static int BlendChannel(int from, int to, double fraction) {
    return static_cast<int>(from + (to - from) * fraction);
}

COLORREF InterpolateColor(const COLORREF* colors, int count, int position, int span) {
    if (count <= 0 || !colors)
        return 0;
    // Without a span there is no ramp to walk (and the division below would not give a segment):
    // the table's first colour stands for every position.
    if (count == 1 || span <= 0)
        return colors[0];
    double along = static_cast<double>(position) / span;
    int segment = static_cast<int>((count - 1) * along);
    if (segment > count - 2)
        segment = count - 2;
    if (segment < 0)
        segment = 0;
    double fraction = (count - 1) * (along - static_cast<double>(segment) / (count - 1));
    COLORREF from = colors[segment];
    COLORREF to = colors[segment + 1];
    int red = BlendChannel(GetRValue(from), GetRValue(to), fraction);
    int green = BlendChannel(GetGValue(from), GetGValue(to), fraction);
    int blue = BlendChannel(GetBValue(from), GetBValue(to), fraction);
    return RGB(red, green, blue);
}
