// A designer curve over time: keys with tangents, cubic Hermite between keys, clamped past the ends.
// Owned by the platform resources module; data assets carry it as {"keys":[{time,value,inTangent,outTangent}]}.
#pragma once

#include <vector>

#include "platform/json/JsonRecord.h"

namespace Platform {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key; an infinite tangent holds the value (a step)

    static void Fields(FieldTable<CurveKey>& t) {
        t.Field("time", &CurveKey::time);
        t.Field("value", &CurveKey::value);
        t.Field("inTangent", &CurveKey::inTangent);
        t.Field("outTangent", &CurveKey::outTangent);
    }
};

class ValueCurve {
public:
    std::vector<CurveKey> keys;  // sorted by time

    ValueCurve() = default;
    explicit ValueCurve(std::vector<CurveKey> curveKeys);
    // Straight line through two keys (tangents set to the slope).
    static ValueCurve Linear(float t0, float v0, float t1, float v1);
    static ValueCurve Constant(float value);

    void AddKey(CurveKey key);  // keeps the keys sorted
    // 0 without keys; the first/last value before/after the ends.
    float Evaluate(float t) const;

    static void Fields(FieldTable<ValueCurve>& t) { t.Field("keys", &ValueCurve::keys); }
};

}  // namespace Platform
