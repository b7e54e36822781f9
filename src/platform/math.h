/*
 * Small value types with component-wise arithmetic, plus helpers for distance, tolerant comparison
 * and angles. The == operators compare floats exactly, so computed positions are better compared
 * with nearlyEqual.
 */
#pragma once
// Plain value types the game and the engine speak in: world units, degrees, 0..1 colours.
#include <cmath>

namespace thimble {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately usable as an implicit conversion: a Vec2 passed where a Vec3 is expected lands
    // at z = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    Vec2 xy() const { return {x, y}; }
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
};

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Rgba, Rgba) = default;
};

// An axis-aligned box; containment and overlap include the edges.
struct Box {
    // Both tests rely on min not exceeding max on either axis; nothing here reorders the corners.
    Vec2 min, max;
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool intersects(const Box& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    Vec2 center() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
};

inline float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline float distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }
inline bool nearlyEqual(float a, float b, float eps = 1e-4f) { return std::fabs(a - b) <= eps; }
// The tolerance applies to each axis separately, not to the distance between the points. A NaN
// component compares as unequal.
inline bool nearlyEqual(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return nearlyEqual(a.x, b.x, eps) && nearlyEqual(a.y, b.y, eps) && nearlyEqual(a.z, b.z, eps);
}

// Maps any angle to (-180, 180], the form rotations are compared and tweened in.
inline float wrapDegrees(float deg) {
    // fmod keeps the sign of its input and leaves a value strictly between -360 and 360, so one
    // correction is enough. For example, 270 becomes -90, 540 becomes 180, and -180 becomes 180.
    float d = std::fmod(deg, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace thimble
