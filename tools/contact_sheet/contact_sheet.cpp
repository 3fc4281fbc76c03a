// Lays PNG screenshots out on one sheet, so every page in every palette can be looked at
// at once.  Usage: zb_contact_sheet OUT.png COLUMNS TILE_WIDTH IN1.png IN2.png ...
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Loads every input before drawing anything, so one unreadable image ends the run with no sheet
// written. Returns 0 on success, 1 when an image cannot be read or the sheet cannot be saved, and
// 2 for bad arguments.
int main(int argc, char** argv) {
    const bool help = argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
    if (argc < 5 || help) {
        std::fprintf(help ? stdout : stderr, "usage: %s OUT.png COLUMNS TILE_WIDTH IN.png...\n", argv[0]);
        return help ? 0 : 2;
    }
    const int columns = std::atoi(argv[2]);
    const int tileW = std::atoi(argv[3]);
    // Text that is not a number comes out of atoi as 0 and is refused here too.
    if (columns < 1 || tileW < 16) {
        std::fprintf(stderr, "COLUMNS must be at least 1 and TILE_WIDTH at least 16\n");
        return 2;
    }
    std::vector<SDL_Surface*> images;
    for (int i = 4; i < argc; ++i) {
        SDL_Surface* s = IMG_Load(argv[i]);
        if (!s) {
            std::fprintf(stderr, "cannot read %s: %s\n", argv[i], IMG_GetError());
            return 1;
        }
        images.push_back(s);
    }
    // The first image sets the tile shape, and others are stretched to it: 1600x900 at width 320
    // gives 180.
    const int tileH = tileW * images.front()->h / images.front()->w;
    const int gap = 6;
    const int count = static_cast<int>(images.size());
    // Rounds up, so 7 images in 3 columns take 3 rows.
    const int rows = (count + columns - 1) / columns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * (tileW + gap) + gap, rows * (tileH + gap) + gap,
                                                        32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 128, 128, 128));
    for (int i = 0; i < count; ++i) {
        // Image 4 in 3 columns lands in column 1, row 1.
        SDL_Rect dst{gap + (i % columns) * (tileW + gap), gap + (i / columns) * (tileH + gap), tileW, tileH};
        SDL_Surface* converted =
            SDL_ConvertSurfaceFormat(images[static_cast<std::size_t>(i)], SDL_PIXELFORMAT_ARGB8888, 0);
        // Copies pixels with their alpha instead of mixing them with the grey.
        SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(converted, nullptr, sheet, &dst);
        SDL_FreeSurface(converted);
    }
    const int status = IMG_SavePNG(sheet, argv[1]) == 0 ? 0 : 1;
    for (SDL_Surface* s : images) SDL_FreeSurface(s);
    SDL_FreeSurface(sheet);
    return status;
}
