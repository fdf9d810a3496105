#pragma once
// The main window's layout: one row per control, in the order of creation, which is also the order Tab follows.
// BuildMainWindow walks this table; moving a control is an edit of its row and nothing else.
#include "app/MainWindow.h"
#include "platform/win32/Window.h"

#include <cstdint>

namespace quorix {

// The client area the controls are laid out in, in 96-DPI units; the status bar takes its bottom edge.
inline constexpr Rect MainClientArea{0, 0, 710, 475};

// What a row is made as.
enum class MadeAs {
    Link,          // the copyright line, a link to the help page
    Option,        // an option button
    CheckBox,      // a check box
    StringField,   // a one-line text field
    Frame,         // a frame drawn around the rows created just before it
    Label,         // a text
    Display,       // a text with a sunken border
    Spin,          // a number field with its arrows; the place holds both
    DefaultButton, // the button Return presses
    Button,        // a push button
    DropDown,      // a drop-down list; the place is its closed field
};

struct LayoutRow {
    std::int64_t control;
    MadeAs madeAs;
    Rect place;              // in 96-DPI units of the client area
    const char16_t* textKey; // the language table's key of its caption; nullptr when its text comes from elsewhere
};

inline constexpr LayoutRow MainLayout[] = {
    {LinkControl, MadeAs::Link, {575, 10, 120, 20}, nullptr},
    {RequiredOption, MadeAs::Option, {20, 50, 470, 20}, u"optRequired"},
    {AllowedOption, MadeAs::Option, {20, 75, 370, 20}, u"optAllowed"},
    {DigitsBox, MadeAs::CheckBox, {20, 120, 120, 20}, u"digits"},
    {UpperBox, MadeAs::CheckBox, {20, 145, 120, 20}, u"upper"},
    {LowerBox, MadeAs::CheckBox, {20, 170, 120, 20}, u"lower"},
    {SpecialBox, MadeAs::CheckBox, {20, 195, 145, 20}, u"special"},
    {SpecialField, MadeAs::StringField, {170, 195, 210, 20}, nullptr},
    {ClassFrame, MadeAs::Frame, {10, 100, 380, 125}, nullptr},
    // The word mode, in the band right of frame 8, with its top and bottom, in its row steps of 25.
    {PassphraseBox, MadeAs::CheckBox, {410, 120, 280, 20}, u"passphrase"},
    {WordsSpin, MadeAs::Spin, {410, 144, 40, 20}, nullptr},
    {WordsLabel, MadeAs::Label, {460, 145, 230, 20}, u"words"},
    {SeparatorLabel, MadeAs::Label, {410, 170, 110, 20}, u"separator"},
    {SeparatorField, MadeAs::StringField, {525, 169, 50, 20}, nullptr},
    {WordListLabel, MadeAs::Label, {410, 195, 110, 20}, u"wordList"},
    {WordListBox, MadeAs::DropDown, {525, 193, 165, 22}, nullptr},
    {PassphraseFrame, MadeAs::Frame, {400, 100, 300, 125}, nullptr},
    {LengthLabel, MadeAs::Label, {20, 240, 120, 20}, u"length"},
    {LengthSpin, MadeAs::Spin, {140, 239, 40, 20}, nullptr},
    {CharactersLabel, MadeAs::Label, {190, 240, 60, 20}, u"chars"},
    {MaxEqualLabel, MadeAs::Label, {20, 270, 60, 20}, u"max"},
    {MaxEqualSpin, MadeAs::Spin, {85, 269, 40, 20}, nullptr},
    // Wider than the English text needs: the row is empty to its right.
    {EqualLabel, MadeAs::Label, {135, 270, 130, 20}, u"equal"},
    {MaxSequenceLabel, MadeAs::Label, {20, 300, 60, 20}, u"max"},
    {MaxSequenceSpin, MadeAs::Spin, {85, 299, 40, 20}, nullptr},
    {SequenceLabel, MadeAs::Label, {135, 300, 230, 20}, u"seq"},
    // In the empty band between the rule fields and the password, as wide as the password, so that the longest
    // text of a language fits. Between them in the order too, so a screen reader meets it there; being a text, it
    // takes no focus and Tab passes it by.
    {StrengthLine, MadeAs::Label, {20, 324, 670, 20}, nullptr},
    {PasswordDisplay, MadeAs::Display, {20, 350, 670, 22}, nullptr},
    {NewButton, MadeAs::DefaultButton, {20, 400, 110, 30}, u"new"},
    // As wide as its text needs (at most 220), its right edge kept where this place ends.
    {CopyButton, MadeAs::Button, {418, 400, 140, 30}, u"copy"},
    // From just after the copy button's right edge to the spin.
    {ForLabel, MadeAs::Label, {560, 405, 26, 20}, u"for"},
    {SecondsSpin, MadeAs::Spin, {588, 403, 40, 25}, nullptr},
    {SecondsLabel, MadeAs::Label, {636, 405, 60, 20}, u"seconds"},
};

// The place of a control in the layout; an empty rectangle for a number the layout does not hold.
constexpr Rect LayoutPlace(std::int64_t control) {
    for (const LayoutRow& row : MainLayout) {
        if (row.control == control) {
            return row.place;
        }
    }
    return {};
}

// The language key of a control's caption in the layout; nullptr for a number the layout does not hold or a control
// whose text comes from elsewhere.
constexpr const char16_t* LayoutTextKey(std::int64_t control) {
    for (const LayoutRow& row : MainLayout) {
        if (row.control == control) {
            return row.textKey;
        }
    }
    return nullptr;
}

// The captions that stand beside a number: each shows the form of its text for the number its spin field shows.
struct SpinCaption {
    std::int64_t spin;
    std::int64_t caption;
};
inline constexpr SpinCaption SpinCaptions[] = {
    {LengthSpin, CharactersLabel}, {MaxEqualSpin, EqualLabel}, {MaxSequenceSpin, SequenceLabel},
    {SecondsSpin, SecondsLabel},   {WordsSpin, WordsLabel},
};

} // namespace quorix
