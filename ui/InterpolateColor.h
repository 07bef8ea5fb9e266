// A colour ramp: the colour at a position along a span, blended between the neighbouring entries
// of a colour table. The HTML writers take each cell's background from it.
#pragma once

#include <windows.h>

COLORREF InterpolateColor(const COLORREF* colors, int count, int position, int span);
