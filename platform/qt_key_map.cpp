/*
 * Translates a Qt key event into a virtual-key code. Qt names the symbol a key press gave, while a
 * virtual key names the key, so shifted symbols have to be led back to their key. VirtualKeyOf
 * tries the keypad table first for keypad events, then the letter, digit and function-key ranges,
 * then single keys, and ShiftedSymbol last; a key none of them knows gives 0.
 */
#include "platform/qt_key_map.h"

#include <QKeyEvent>

#include "platform/virtual_keys.h"

namespace {

// The keys a shifted digit or symbol gives on a US layout, back to the key.
uint32_t ShiftedSymbol(int key)
{
    // Digit keys have their ASCII value as code, so an exclamation mark gives '1', which is 49.
    switch (key) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Colon: return kVkOem1;
    case Qt::Key_Plus: return kVkOemPlus;
    case Qt::Key_Less: return kVkOemComma;
    case Qt::Key_Underscore: return kVkOemMinus;
    case Qt::Key_Greater: return kVkOemPeriod;
    case Qt::Key_Question: return kVkOem2;
    case Qt::Key_AsciiTilde: return kVkOem3;
    case Qt::Key_BraceLeft: return kVkOem4;
    case Qt::Key_Bar: return kVkOem5;
    case Qt::Key_BraceRight: return kVkOem6;
    case Qt::Key_QuoteDbl: return kVkOem7;
    default: return 0;
    }
}

uint32_t KeypadKey(int key)
{
    // Relies on both digit ranges being consecutive: Key_7 gives kVkNumpad0 + 7.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return kVkNumpad0 + uint32_t(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return kVkMultiply;
    case Qt::Key_Plus: return kVkAdd;
    case Qt::Key_Minus: return kVkSubtract;
    // Some layouts have a comma on the decimal key, so both signs lead to the same code.
    case Qt::Key_Period: return kVkDecimal;
    case Qt::Key_Comma: return kVkDecimal;
    case Qt::Key_Slash: return kVkDivide;
    case Qt::Key_Enter: return kVkReturn;
    default: return 0;
    }
}

} // namespace

uint32_t VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    // The keypad goes first because its digits share Qt's key values with the main row: a keypad 5
    // would otherwise come out as '5'. Keys without a keypad code, such as the arrows, get 0 from
    // KeypadKey and go on to the general mapping.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const uint32_t vk = KeypadKey(key))
            return vk;
    }
    // Qt gives the same key value with or without Shift, so both c and C arrive as Key_C and give
    // 'A' + 2, which is 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + uint32_t(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + uint32_t(key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return kVkF1 + uint32_t(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return kVkBack;
    // Qt reports Shift+Tab as Backtab, though it is the same key.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kVkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt: return kVkMenu;
    case Qt::Key_Pause: return kVkPause;
    case Qt::Key_CapsLock: return kVkCapital;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_PageUp: return kVkPrior;
    case Qt::Key_PageDown: return kVkNext;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Delete: return kVkDelete;
    case Qt::Key_NumLock: return kVkNumLock;
    case Qt::Key_ScrollLock: return kVkScroll;
    case Qt::Key_Semicolon: return kVkOem1;
    case Qt::Key_Equal: return kVkOemPlus;
    case Qt::Key_Comma: return kVkOemComma;
    case Qt::Key_Minus: return kVkOemMinus;
    case Qt::Key_Period: return kVkOemPeriod;
    case Qt::Key_Slash: return kVkOem2;
    case Qt::Key_QuoteLeft: return kVkOem3;
    case Qt::Key_BracketLeft: return kVkOem4;
    case Qt::Key_Backslash: return kVkOem5;
    case Qt::Key_BracketRight: return kVkOem6;
    case Qt::Key_Apostrophe: return kVkOem7;
    default: return ShiftedSymbol(key);
    }
}
