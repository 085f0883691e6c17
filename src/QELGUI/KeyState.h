#pragma once
// Whether the Shift or Ctrl key is held down at this moment. Tests answer it
// themselves (SetOverride); null goes back to the keyboard.
#include <functional>

namespace KeyState {
enum Key { Shift, Control };
bool IsDown(Key key);
void SetOverride(std::function<bool(Key)> answer);
} // namespace KeyState
