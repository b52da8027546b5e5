// The allow-list of a saved state's XML text. Two linear passes: the characters, then the structure.
#include "StateTextCheck.h"
#include "StateTextPasses.h"

namespace lumetra
{

bool isAcceptableStateText (std::string_view text) noexcept
{
    // A text beyond the size bound costs nothing more than this comparison.
    return text.size() <= stateTextBounds::maxBytes && hasValidStateTextCharacters (text)
           && hasValidStateTextStructure (text);
}

} // namespace lumetra
