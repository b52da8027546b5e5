#include "PlaceEngine.h"

#include <cmath>

namespace lumetra
{

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;
constexpr double sixPi = 6.0 * pi;

// A draw above 0.5 is +1; 0.5 itself and below is -1.
double randomSign (double u) noexcept
{
    return 2.0 * u - 1.0 > 0.0 ? 1.0 : -1.0;
}

// Adds one step and wraps once: at audio rates a step is far below one cycle.
void advancePhase (double& phase, double step) noexcept
{
    phase += step;
    if (phase > 1.0)
        phase -= 1.0;
}
} // namespace

void PlaceEngine::stepDropouts() noexcept
{
    if (dropoutSamplesLeft > 0)
    {
        --dropoutSamplesLeft;
        if (dropoutSamplesLeft == 0)
            dropoutTarget = 1.0;
    }
    else
    {
        const double u = random.nextUniform();
        if (dropoutChance > u)
        {
            const double targetDraw = random.nextUniform();
            const double lengthDraw = random.nextUniform();
            startDropout (targetDraw, lengthDraw);
        }
    }

    // Falls with a time constant of about 200 samples, recovers with about 1430.
    const double c = dropoutGain > dropoutTarget ? 0.995 : 0.9993;
    dropoutGain = dropoutTarget + (dropoutGain - dropoutTarget) * c;
}

void PlaceEngine::startDropout (double targetDraw, double lengthDraw) noexcept
{
    // Down to 0.15 .. 0.65 of the level for 20 .. 100 ms.
    dropoutTarget = 0.15 + 0.5 * targetDraw;
    dropoutSamplesLeft = static_cast<std::int32_t> ((0.02 + 0.08 * lengthDraw) * sampleRate);
}

void PlaceEngine::addSources (double& aL, double& aR) noexcept
{
    const PlaceProfile& p = profile;

    if (p.hiss > 0.0)
    {
        const double noiseL = 2.0 * random.nextUniform() - 1.0;
        const double noiseR = 2.0 * random.nextUniform() - 1.0;
        aL += hissLevel * hissFilterLeft.process (noiseL);
        aR += hissLevel * hissFilterRight.process (noiseR);
    }

    if (p.crackle > 0.0)
    {
        double impulse = 0.0;
        if (crackleChance > random.nextUniform())
        {
            const double a = random.nextUniform(); // magnitude first,
            const double s = random.nextUniform(); // then sign
            impulse = randomSign (s) * a * a * a * 0.6;
        }
        // The filter runs on every sample so that each click rings out.
        const double y = crackleFilter.process (impulse);
        aL += y;
        aR += 0.8 * y;
    }

    if (p.pops > 0.0)
    {
        double impulse = 0.0;
        if (popChance > random.nextUniform())
        {
            const double s = random.nextUniform(); // sign first,
            const double m = random.nextUniform(); // then magnitude
            impulse = randomSign (s) * (0.4 + 0.6 * m);
        }
        const double y = popFilter.process (impulse);
        aL += 0.5 * y;
        aR += 0.5 * y;
    }

    if (p.rumble > 0.0)
    {
        const double noiseL = 2.0 * random.nextUniform() - 1.0;
        const double noiseR = 2.0 * random.nextUniform() - 1.0;
        aL += rumbleLevel * rumbleFilterLeft.process (noiseL);
        aR += rumbleLevel * rumbleFilterRight.process (noiseR);
    }

    if (p.hum > 0.0)
    {
        // 60 Hz with its third harmonic at half amplitude.
        advancePhase (humPhase, humStep);
        const double w = (std::sin (twoPi * humPhase) + 0.5 * std::sin (sixPi * humPhase)) * p.hum * amount;
        aL += w;
        aR += w;
    }

    // The 15734 Hz whine needs a rate that can carry it; below, it is silent and its phase stands still.
    if (whineAudible)
    {
        advancePhase (whinePhase, whineStep);
        const double w = std::sin (twoPi * whinePhase) * p.lineWhine * amount;
        aL += w;
        aR += w;
    }
}

} // namespace lumetra
