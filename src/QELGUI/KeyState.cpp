/*
 * Answers whether a key is down, from the override if one is set and otherwise from the keyboard.
 */
#include "KeyState.h"

#include <QGuiApplication>

namespace {
std::function<bool(KeyState::Key)>& overrideAnswer()
{
    static std::function<bool(KeyState::Key)> answer;
    return answer;
}
} // namespace

bool KeyState::IsDown(Key key)
{
    // Asked first, so an override works without an application object.
    if (overrideAnswer())
        return overrideAnswer()(key);
    if (!QGuiApplication::instance())
        return false;
    // Queries the present state, not the one recorded with the last event handled.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return key == Shift ? m.testFlag(Qt::ShiftModifier) : m.testFlag(Qt::ControlModifier);
}

void KeyState::SetOverride(std::function<bool(Key)> answer) { overrideAnswer() = std::move(answer); }
