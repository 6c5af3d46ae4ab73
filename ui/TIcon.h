// A window icon the program draws itself: one letter on a plain square.
#pragma once

#include <string>

#include "ui/TColor.h"

namespace litomer::ui {

struct TIcon {
    TColor background;
    TColor color;        // the letter's
    std::string letter;  // Windows-1251, one character
    int size = 32;       // the square's side in pixels
};

}  // namespace litomer::ui
