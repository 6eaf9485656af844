/*
 * Works out label facts from the raw fields: anchor names, the count of code points and the
 * alignment fractions.
 */
#include "engine/ui/Text.h"

namespace engine {

const char* ToString(TextAnchor anchor) {
    static constexpr const char* kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                             "MiddleLeft", "MiddleCenter", "MiddleRight",
                                             "LowerLeft",  "LowerCenter",  "LowerRight"};
    const int index = static_cast<int>(anchor);
    return index >= 0 && index < 9 ? kNames[index] : "UpperLeft";
}

int Text::characterCount() const {
    int count = 0;
    // "é" is two bytes in UTF-8, and only the first is counted.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;  // every byte that does not continue a sequence starts one
    return count;
}

Vector2 Text::alignmentPoint() const {
    const int index = static_cast<int>(alignment);
    const int row = index / 3;  // 0 upper, 1 middle, 2 lower
    const int column = index % 3;
    // Relies on the enum running row by row: MiddleRight is 5, so row 1, column 2, giving (1,
    // 0.5).
    return {column * 0.5f, 1.f - row * 0.5f};
}

}  // namespace engine
