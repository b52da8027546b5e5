#pragma once

// Saves and restores of a processor constructed directly, and blocks in the saved form made by hand: shared
// by the saved state's tests.

#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace lumetra::test::state
{

using Bytes = std::vector<unsigned char>;

inline Bytes save (LumetraProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    const auto* data = static_cast<const unsigned char*> (block.getData());
    return Bytes (data, data + block.getSize());
}

inline void restore (LumetraProcessor& p, const Bytes& bytes)
{
    p.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
}

/** Writes a 32-bit number, little-endian, at an offset of a block of at least offset + 4 bytes. */
inline void writeNumber (Bytes& bytes, size_t offset, juce::uint32 value)
{
    const unsigned char le[4] = { static_cast<unsigned char> (value), static_cast<unsigned char> (value >> 8),
                                  static_cast<unsigned char> (value >> 16), static_cast<unsigned char> (value >> 24) };
    std::memcpy (bytes.data() + offset, le, sizeof (le));
}

/** A block in the saved form: magic, a length field, the text and a zero byte. */
inline Bytes makeBlock (const std::string& text, juce::uint32 lengthField)
{
    Bytes bytes (8 + text.size() + 1, 0);
    writeNumber (bytes, 0, 0x21324356);
    writeNumber (bytes, 4, lengthField);
    std::copy (text.begin(), text.end(), bytes.begin() + 8);
    return bytes;
}

inline Bytes makeBlock (const std::string& text)
{
    return makeBlock (text, static_cast<juce::uint32> (text.size()));
}

struct Values
{
    float place, amount, mix, output, original;
};

inline void set (LumetraProcessor& p, const Values& v)
{
    setParameter (p, "place", v.place);
    setParameter (p, "amount", v.amount);
    setParameter (p, "mix", v.mix);
    setParameter (p, "output", v.output);
    setParameter (p, "original", v.original);
}

inline void expectValues (const LumetraProcessor& p, const Values& v)
{
    EXPECT_EQ (rawValue (p, "place"), v.place);
    EXPECT_EQ (rawValue (p, "amount"), v.amount);
    EXPECT_EQ (rawValue (p, "mix"), v.mix);
    EXPECT_NEAR (rawValue (p, "output"), v.output, 1e-5f);
    EXPECT_EQ (rawValue (p, "original"), v.original);
}

} // namespace lumetra::test::state
