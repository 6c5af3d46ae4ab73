// Colours and fonts as the window's design gives them.
#pragma once

#include <cstdint>
#include <string>

namespace litomer::ui {

struct TColor {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clMaroon{128, 0, 0};
inline constexpr TColor clGreen{0, 128, 0};
inline constexpr TColor clOlive{128, 128, 0};
inline constexpr TColor clNavy{0, 0, 128};
inline constexpr TColor clTeal{0, 128, 128};
inline constexpr TColor clRed{255, 0, 0};
inline constexpr TColor clBlue{0, 0, 255};
inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clMoneyGreen{192, 220, 192};
inline constexpr TColor clBtnFace{240, 240, 240};
inline constexpr TColor clMenuBar{240, 240, 240};

// A font: family, character height in pixels, style and colour. A family the
// system lacks is replaced by the system's sans serif at the same pixel size.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Color = clBlack;
};

}  // namespace litomer::ui
