// The control's own keys as data: which key, with which modifiers held, runs which core command.
#pragma once

#include <editor/core/KeyCommand.h>

#include <Qt>

#include <span>

namespace kolm {

struct TKeyBinding {
    int Key;
    // Shift and Ctrl that must be held; others held too do not matter. The first entry of a key
    // whose modifiers are held wins, so the entries of one key go from the most to the fewest.
    Qt::KeyboardModifiers Held;
    TKeyCommand Command;
};

std::span<const TKeyBinding> KeyBindings();
// The binding for a key with these modifiers, or none for a key the table does not hold.
const TKeyBinding* FindKeyBinding(int key, Qt::KeyboardModifiers mods);
// The key that runs a command without modifiers (0 when none does).
int KeyFor(TKeyCommand command);

} // namespace kolm
