#pragma once

// The editor's friend for tests and tools: its view and its tooltip window.

#include "LumetraEditor.h"

struct LumetraEditorTestAccess
{
    static lumetra::LumetraView& view (LumetraEditor& e) { return e.view; }
    static juce::TooltipWindow& tooltipWindow (LumetraEditor& e) { return e.tooltipWindow; }
};
