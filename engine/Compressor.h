#pragma once

namespace lumetra
{

struct CompressorParameters
{
    double thresholdDb = 0.0;
    double ratio = 2.0;       // below 1 acts as 1
    double kneeDb = 6.0;      // full width of the soft knee; 0 is a hard knee
    double attackMs = 10.0;   // below 0.05 acts as 0.05
    double releaseMs = 150.0; // below 1 acts as 1
    double makeupDb = 0.0;
    double mix = 1.0;         // 1: the computed gain, 0: unity
};

/** Feed-forward, stereo-linked peak compressor. It returns the gain for each sample pair and leaves
    applying it to the caller. */
class Compressor
{
public:
    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;
    void setParameters (const CompressorParameters& newParameters) noexcept;
    double computeGain (double left, double right) noexcept;

    double sampleRate = 48000.0;
    CompressorParameters parameters;
    double attackCoef = 0.0;
    double releaseCoef = 0.0;
    double makeupGain = 1.0;
    double envelopeDb = 0.0; // smoothed gain reduction, never above 0
};

} // namespace lumetra
