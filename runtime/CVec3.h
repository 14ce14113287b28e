/*
 * A plain triple of floats, each zero unless given at construction.
 */
#pragma once

namespace Tavrix {

struct CVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    CVec3() = default;
    CVec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
};

} // namespace Tavrix
