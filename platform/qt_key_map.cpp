/*
 * Translates between Qt's key codes and the program's virtual-key codes, in both directions and
 * without keeping any state. Going from an event, the keypad rules come first, then the letter,
 * digit and function-key ranges, then a table of named keys, and last the symbols that Shift
 * produces; 0 means that no rule matched. The way back uses the same ranges and the same table, so
 * a new entry in the table serves both directions.
 */
#include "platform/qt_key_map.h"

#include <QKeyEvent>

#include "platform/virtual_keys.h"

namespace {

// The keys a shifted digit or symbol gives on a US layout, back to the key.
uint32_t ShiftedSymbol(int key)
{
    // Qt reports the symbol typed, not the key under it, so Shift+1 arrives as Key_Exclam and must
    // be led back to '1'.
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

// Answers 0 for a key without a keypad code of its own, such as Home, which the caller then looks
// up by the general rules.
uint32_t KeypadKey(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return kVkNumpad0 + uint32_t(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return kVkMultiply;
    case Qt::Key_Plus: return kVkAdd;
    case Qt::Key_Minus: return kVkSubtract;
    case Qt::Key_Period: return kVkDecimal;
    case Qt::Key_Comma: return kVkDecimal;
    case Qt::Key_Slash: return kVkDivide;
    case Qt::Key_Enter: return kVkReturn;
    default: return 0;
    }
}

// The keys with a code of their own, outside the letters, digits and
// function keys. Where two of Qt's keys give one code, the first is the one
// that code stands for (Tab, not Backtab; Return, not Enter).
struct NamedKey {
    int qt;
    uint32_t vk;
};
// VirtualKeyOf finds the same answer in any order, since no Qt key is listed twice, but QtKeyOf
// takes the first row with a matching code.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Backspace, kVkBack},
    {Qt::Key_Tab, kVkTab},
    {Qt::Key_Backtab, kVkTab},
    {Qt::Key_Return, kVkReturn},
    {Qt::Key_Enter, kVkReturn},
    {Qt::Key_Shift, kVkShift},
    {Qt::Key_Control, kVkControl},
    {Qt::Key_Alt, kVkMenu},
    {Qt::Key_Pause, kVkPause},
    {Qt::Key_CapsLock, kVkCapital},
    {Qt::Key_Escape, kVkEscape},
    {Qt::Key_Space, kVkSpace},
    {Qt::Key_PageUp, kVkPrior},
    {Qt::Key_PageDown, kVkNext},
    {Qt::Key_End, kVkEnd},
    {Qt::Key_Home, kVkHome},
    {Qt::Key_Left, kVkLeft},
    {Qt::Key_Up, kVkUp},
    {Qt::Key_Right, kVkRight},
    {Qt::Key_Down, kVkDown},
    {Qt::Key_Insert, kVkInsert},
    {Qt::Key_Delete, kVkDelete},
    {Qt::Key_NumLock, kVkNumLock},
    {Qt::Key_ScrollLock, kVkScroll},
    {Qt::Key_Semicolon, kVkOem1},
    {Qt::Key_Equal, kVkOemPlus},
    {Qt::Key_Comma, kVkOemComma},
    {Qt::Key_Minus, kVkOemMinus},
    {Qt::Key_Period, kVkOemPeriod},
    {Qt::Key_Slash, kVkOem2},
    {Qt::Key_QuoteLeft, kVkOem3},
    {Qt::Key_BracketLeft, kVkOem4},
    {Qt::Key_Backslash, kVkOem5},
    {Qt::Key_BracketRight, kVkOem6},
    {Qt::Key_Apostrophe, kVkOem7},
};

} // namespace

uint32_t VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    // This has to precede the digit range and the table: a keypad 5 would otherwise come out as
    // '5', and a keypad minus as kVkOemMinus.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const uint32_t vk = KeypadKey(key))
            return vk;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + uint32_t(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + uint32_t(key - Qt::Key_0);
    // The offset carries over: Key_F3 lies 2 above Key_F1 and gives kVkF1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return kVkF1 + uint32_t(key - Qt::Key_F1);
    for (const NamedKey& named : kNamedKeys)
        if (named.qt == key)
            return named.vk;
    return ShiftedSymbol(key);
}

// Not an exact inverse: Key_Exclam becomes '1', which comes back as Key_1. A code outside the
// ranges and the table gives Key_unknown.
int QtKeyOf(uint32_t vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + int(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + int(vk - '0');
    if (vk >= kVkF1 && vk <= kVkF24)
        return Qt::Key_F1 + int(vk - kVkF1);
    for (const NamedKey& named : kNamedKeys)
        if (named.vk == vk)
            return named.qt;
    return Qt::Key_unknown;
}
