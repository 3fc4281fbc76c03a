#pragma once

#include <array>

#include "engine/types.h"

// One of the six fixed three-colour palettes.
class Palette {
public:
    using Colour = plat::Colour;

    Palette(int _id, Colour _prim, Colour _sec, Colour _cont) : id(_id), fore(_prim), back(_sec), textContrast(_cont) {}

    int id;
    Colour fore;          // accent
    Colour back;          // background
    Colour textContrast;  // ordinary text and icons

    static const Palette DarkRed;
    static const Palette DarkBlue;
    static const Palette DarkGreen;
    static const Palette DarkYellow;
    static const Palette DarkMono;
    static const Palette LightMono;
    static const std::array<Palette, 6> palettes;
};
