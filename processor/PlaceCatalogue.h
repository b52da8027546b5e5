#pragma once

#include <cstdint>

namespace lumetra
{

/** One row of the catalogue: a place in display order. */
struct PlaceInfo
{
    std::int32_t id;         // place id 1..17, the engine's numbering
    const char* category;    // one of the five category names
    const char* description; // one line shown by the editor
};

inline constexpr int numPlaces = 17;

/** The 17 places in display order; the row is the "place" parameter's choice index and the tile index. */
extern const PlaceInfo places[numPlaces];

/** Place names by place id; entry 0, "Off", names id 0 and every id outside 0..17. */
extern const char* const placeNames[18];

/** The name of a place id, "Off" for any id outside 0..17. */
const char* placeName (int placeId) noexcept;

} // namespace lumetra
