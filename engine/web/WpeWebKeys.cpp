/*
 * Translates the engine's key codes into the key symbols and modifier bits that WPE input events
 * use. One lookup table, built on first use and constant afterwards, holds a plain and a shifted
 * symbol for each key it knows; webKeySymbol picks one of the two by the shift state it is given.
 * webKeyModifier is independent of the table and answers only for shift, control, alt and meta
 * keys. Both return 0 for a key they have no answer for, and neither remembers which keys are
 * down.
 */
#include "WpeWebKeys.h"

#include <wpe/wpe.h>

#include <unordered_map>

namespace cocos2d {
namespace experimental {
namespace ui {

namespace {

using K = EventKeyboard::KeyCode;

// Both members are equal for a key whose symbol does not depend on shift, so a lookup needs no
// special case for it.
struct Symbol {
    uint32_t plain;
    uint32_t shifted;
};

// Every key of the engine that means something to a page. Printable keys
// are their characters (X keysyms of ASCII are its codes); the engine's
// keys for shifted characters (KEY_EXCLAM, KEY_CAPITAL_A, ...) are the
// characters themselves.
const std::unordered_map<int, Symbol>& table() {
    // The lambda runs once, when the static is initialised. Entries are written by assignment, so
    // if two engine keys had the same code, the later entry would win.
    static const std::unordered_map<int, Symbol> symbols = [] {
        std::unordered_map<int, Symbol> t;
        auto same = [&t](K key, uint32_t symbol) { t[static_cast<int>(key)] = {symbol, symbol}; };
        // Only for ASCII characters: where char is signed, a value above 127 would widen to a huge
        // number instead of its symbol.
        auto pair = [&t](K key, char plain, char shifted) {
            t[static_cast<int>(key)] = {static_cast<uint32_t>(plain), static_cast<uint32_t>(shifted)};
        };
        // Relies on both letter runs of the enum being contiguous and in alphabetical order. With
        // i = 2, KEY_A + 2 gives 'c' or 'C', while KEY_CAPITAL_A + 2 gives 'C' with or without
        // shift.
        for (int i = 0; i < 26; ++i) {
            pair(static_cast<K>(static_cast<int>(K::KEY_A) + i), static_cast<char>('a' + i), static_cast<char>('A' + i));
            same(static_cast<K>(static_cast<int>(K::KEY_CAPITAL_A) + i), static_cast<uint32_t>('A' + i));
        }
        // Indexed by the digit itself, so ')' comes first, for 0; KEY_2 becomes '2' or '@'. This
        // and the punctuation below follow the US keyboard layout.
        const char* digitsShifted = ")!@#$%^&*(";
        for (int i = 0; i < 10; ++i) pair(static_cast<K>(static_cast<int>(K::KEY_0) + i), static_cast<char>('0' + i), digitsShifted[i]);
        // Needs twelve consecutive codes on both sides: i = 4 pairs KEY_F1 + 4 with the symbol of
        // F5.
        for (int i = 0; i < 12; ++i) same(static_cast<K>(static_cast<int>(K::KEY_F1) + i), WPE_KEY_F1 + static_cast<uint32_t>(i));

        pair(K::KEY_SPACE, ' ', ' ');
        pair(K::KEY_APOSTROPHE, '\'', '"');
        pair(K::KEY_COMMA, ',', '<');
        pair(K::KEY_MINUS, '-', '_');
        pair(K::KEY_PERIOD, '.', '>');
        pair(K::KEY_SLASH, '/', '?');
        pair(K::KEY_SEMICOLON, ';', ':');
        pair(K::KEY_EQUAL, '=', '+');
        pair(K::KEY_LEFT_BRACKET, '[', '{');
        pair(K::KEY_BACK_SLASH, '\\', '|');
        pair(K::KEY_RIGHT_BRACKET, ']', '}');
        pair(K::KEY_GRAVE, '`', '~');
        const std::pair<K, char> characters[] = {
            {K::KEY_EXCLAM, '!'}, {K::KEY_QUOTE, '"'}, {K::KEY_NUMBER, '#'}, {K::KEY_DOLLAR, '$'},
            {K::KEY_PERCENT, '%'}, {K::KEY_CIRCUMFLEX, '^'}, {K::KEY_AMPERSAND, '&'},
            {K::KEY_LEFT_PARENTHESIS, '('}, {K::KEY_RIGHT_PARENTHESIS, ')'}, {K::KEY_ASTERISK, '*'},
            {K::KEY_PLUS, '+'}, {K::KEY_COLON, ':'}, {K::KEY_LESS_THAN, '<'}, {K::KEY_GREATER_THAN, '>'},
            {K::KEY_QUESTION, '?'}, {K::KEY_AT, '@'}, {K::KEY_UNDERSCORE, '_'}, {K::KEY_LEFT_BRACE, '{'},
            {K::KEY_BAR, '|'}, {K::KEY_RIGHT_BRACE, '}'}, {K::KEY_TILDE, '~'},
        };
        for (const auto& one : characters) same(one.first, static_cast<uint32_t>(one.second));
        // These lie outside ASCII, so they take WPE's named symbols rather than a character.
        same(K::KEY_EURO, WPE_KEY_EuroSign);
        same(K::KEY_POUND, WPE_KEY_sterling);
        same(K::KEY_YEN, WPE_KEY_yen);
        same(K::KEY_MIDDLE_DOT, WPE_KEY_periodcentered);

        // Several engine keys may share one symbol, as Return and Enter do. The keypad's digit
        // positions give their navigation symbols, whatever the state of Num Lock.
        const std::pair<K, uint32_t> controls[] = {
            {K::KEY_PAUSE, WPE_KEY_Pause}, {K::KEY_SCROLL_LOCK, WPE_KEY_Scroll_Lock}, {K::KEY_PRINT, WPE_KEY_Print},
            {K::KEY_SYSREQ, WPE_KEY_Sys_Req}, {K::KEY_BREAK, WPE_KEY_Break}, {K::KEY_ESCAPE, WPE_KEY_Escape},
            {K::KEY_BACKSPACE, WPE_KEY_BackSpace}, {K::KEY_TAB, WPE_KEY_Tab}, {K::KEY_BACK_TAB, WPE_KEY_ISO_Left_Tab},
            {K::KEY_RETURN, WPE_KEY_Return}, {K::KEY_ENTER, WPE_KEY_Return}, {K::KEY_CAPS_LOCK, WPE_KEY_Caps_Lock},
            {K::KEY_LEFT_SHIFT, WPE_KEY_Shift_L}, {K::KEY_RIGHT_SHIFT, WPE_KEY_Shift_R},
            {K::KEY_LEFT_CTRL, WPE_KEY_Control_L}, {K::KEY_RIGHT_CTRL, WPE_KEY_Control_R},
            {K::KEY_LEFT_ALT, WPE_KEY_Alt_L}, {K::KEY_RIGHT_ALT, WPE_KEY_Alt_R}, {K::KEY_MENU, WPE_KEY_Menu},
            {K::KEY_HYPER, WPE_KEY_Super_L}, {K::KEY_INSERT, WPE_KEY_Insert}, {K::KEY_HOME, WPE_KEY_Home},
            {K::KEY_PG_UP, WPE_KEY_Page_Up}, {K::KEY_DELETE, WPE_KEY_Delete}, {K::KEY_END, WPE_KEY_End},
            {K::KEY_PG_DOWN, WPE_KEY_Page_Down}, {K::KEY_LEFT_ARROW, WPE_KEY_Left},
            {K::KEY_RIGHT_ARROW, WPE_KEY_Right}, {K::KEY_UP_ARROW, WPE_KEY_Up}, {K::KEY_DOWN_ARROW, WPE_KEY_Down},
            {K::KEY_NUM_LOCK, WPE_KEY_Num_Lock}, {K::KEY_KP_PLUS, WPE_KEY_KP_Add},
            {K::KEY_KP_MINUS, WPE_KEY_KP_Subtract}, {K::KEY_KP_MULTIPLY, WPE_KEY_KP_Multiply},
            {K::KEY_KP_DIVIDE, WPE_KEY_KP_Divide}, {K::KEY_KP_ENTER, WPE_KEY_KP_Enter},
            {K::KEY_KP_HOME, WPE_KEY_KP_Home}, {K::KEY_KP_UP, WPE_KEY_KP_Up}, {K::KEY_KP_PG_UP, WPE_KEY_KP_Page_Up},
            {K::KEY_KP_LEFT, WPE_KEY_KP_Left}, {K::KEY_KP_FIVE, WPE_KEY_KP_Begin},
            {K::KEY_KP_RIGHT, WPE_KEY_KP_Right}, {K::KEY_KP_END, WPE_KEY_KP_End}, {K::KEY_KP_DOWN, WPE_KEY_KP_Down},
            {K::KEY_KP_PG_DOWN, WPE_KEY_KP_Page_Down}, {K::KEY_KP_INSERT, WPE_KEY_KP_Insert},
            {K::KEY_KP_DELETE, WPE_KEY_KP_Delete}, {K::KEY_SEARCH, WPE_KEY_Search},
            // A remote's or a TV box's pad: the arrows and Enter.
            {K::KEY_DPAD_LEFT, WPE_KEY_Left}, {K::KEY_DPAD_RIGHT, WPE_KEY_Right}, {K::KEY_DPAD_UP, WPE_KEY_Up},
            {K::KEY_DPAD_DOWN, WPE_KEY_Down}, {K::KEY_DPAD_CENTER, WPE_KEY_Return},
            {K::KEY_PLAY, WPE_KEY_AudioPlay},
        };
        for (const auto& one : controls) same(one.first, one.second);
        return t;
    }();
    return symbols;
}

} // namespace

// KEY_2 gives 50 ('2') plain and 64 ('@') shifted. No table entry is 0, so 0 can only mean an
// unknown key.
uint32_t webKeySymbol(EventKeyboard::KeyCode key, bool shift) {
    const auto& symbols = table();
    const auto it = symbols.find(static_cast<int>(key));
    if (it == symbols.end()) return 0;
    return shift ? it->second.shifted : it->second.plain;
}

// Left and right keys give the same bit, so the result does not tell the sides apart.
uint32_t webKeyModifier(EventKeyboard::KeyCode key) {
    switch (key) {
    case K::KEY_LEFT_SHIFT:
    case K::KEY_RIGHT_SHIFT:
        return wpe_input_keyboard_modifier_shift;
    case K::KEY_LEFT_CTRL:
    case K::KEY_RIGHT_CTRL:
        return wpe_input_keyboard_modifier_control;
    case K::KEY_LEFT_ALT:
    case K::KEY_RIGHT_ALT:
        return wpe_input_keyboard_modifier_alt;
    // Agrees with the table, where this key is the left Super key.
    case K::KEY_HYPER:
        return wpe_input_keyboard_modifier_meta;
    // Caps Lock and Num Lock end up here too: they have symbols in the table but no modifier bit.
    default:
        return 0;
    }
}

} // namespace ui
} // namespace experimental
} // namespace cocos2d
