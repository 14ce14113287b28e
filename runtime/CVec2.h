/*
 * A plain pair of floats, both zero unless given.
 */
#pragma once

namespace Tavrix {

struct CVec2 {
    float x = 0.0f;
    float y = 0.0f;

    CVec2() = default;
    CVec2(float xValue, float yValue) : x(xValue), y(yValue) {}
};

} // namespace Tavrix
