// The state text's first pass: its characters, before any markup is read.
#include "StateTextPasses.h"

#include <cstddef>
#include <cstdint>

namespace lumetra
{

bool hasValidStateTextCharacters (std::string_view text) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.data());
    const std::size_t size = text.size();

    for (std::size_t i = 0; i < size;)
    {
        const unsigned lead = bytes[i];

        if (lead < 0x80)
        {
            // Only bytes below 0x20 are tested, so DEL (0x7F) passes as an ordinary character.
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r')
                return false;

            ++i;
            continue;
        }

        std::size_t length = 0;
        std::uint32_t c = 0;
        std::uint32_t smallest = 0;

        // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upward only code points above
        // U+10FFFF. Continuation bytes 0x80 to 0xBF are no lead either.
        if (lead >= 0xC2 && lead <= 0xDF)      { length = 2; c = lead & 0x1Fu; smallest = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; c = lead & 0x0Fu; smallest = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; c = lead & 0x07u; smallest = 0x10000; }
        else return false;

        if (size - i < length)
            return false;

        for (std::size_t k = 1; k < length; ++k)
        {
            const unsigned next = bytes[i + k];

            if ((next & 0xC0u) != 0x80u)
                return false;

            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            c = (c << 6) | (next & 0x3Fu);
        }

        // 'smallest' catches overlong forms: E0 80 80 decodes to 0, below 0x800.
        if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
            return false;

        i += length;
    }

    return true;
}

} // namespace lumetra
