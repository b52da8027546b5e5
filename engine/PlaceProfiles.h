#pragma once

#include "Biquad.h"

#include <vector>

namespace lumetra
{

/** One filter of a place's cascade. gainDb is read only by peaking and shelving filters. */
struct FilterSpec
{
    FilterType type = FilterType::lowPass;
    double frequencyHz = 1000.0;
    double q = 0.7;
    double gainDb = 0.0;
};

/** The recipe of one place. A stage runs only while its setting is above 0. */
struct PlaceProfile
{
    std::vector<FilterSpec> filters; // cascade order, first applied first

    double mono = 0.0;            // fraction pulled toward the mean of both channels
    double driveDb = 0.0;         // saturation drive, scaled by amount
    double compression = 0.0;     // depth of the compressor's effect, scaled by amount
    double hardClip = 0.0;        // above 0: clip at +-0.3 after the saturation
    double reverbSize = 0.0;      // scales the reverb's lengths and decay time
    double reverbMix = 0.0;       // reverb level, scaled by amount
    double reverbDamping = 0.5;   // pole of the reverb's damping low-passes, used within 0 .. 0.99
    double wowDepthMs = 0.0;
    double wowRateHz = 0.0;
    double flutterDepthMs = 0.0;
    double flutterRateHz = 0.0;
    double hiss = 0.0;            // linear level
    double hissHighPassHz = 3000.0;
    double crackle = 0.0;         // density
    double pops = 0.0;            // density
    double rumble = 0.0;          // linear level
    double hum = 0.0;             // linear level
    double lineWhine = 0.0;       // linear level
    double dropouts = 0.0;        // density
    double filterWobble = 0.0;    // depth of the low-pass sweep
    double outputTrimDb = 0.0;    // level relative to the input's loudness
};

/** The recipe of place id 1..17; any other id gives the default profile (no filters, every stage off). */
PlaceProfile makePlaceProfile (int placeId);

} // namespace lumetra
