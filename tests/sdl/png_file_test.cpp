// The game's own PNG reader and writer against SDL_image, which the pictures and the
// screenshots were made and checked with.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "backend/sdl/png_file.h"
#include "backend/sdl/sdl_handles.h"

namespace {

namespace fs = std::filesystem;
using plat::sdl::SurfacePtr;

// The rows of a surface, without the padding at their ends.
std::vector<Uint8> Rows(const SDL_Surface& s) {
    std::vector<Uint8> out;
    const auto* p = static_cast<const Uint8*>(s.pixels);
    for (int y = 0; y < s.h; ++y)
        out.insert(out.end(), p + y * s.pitch, p + y * s.pitch + s.w * s.format->BytesPerPixel);
    return out;
}

// What a surface holds as bytes written to memory by `save`.
template <class Save>
std::vector<Uint8> Written(SDL_Surface* surface, Save save) {
    std::vector<Uint8> buffer(8u << 20u);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_TRUE(save(surface, rw));
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    return buffer;
}

TEST(PngFile, EveryShippedPictureReadsAsSdlImageReadsIt) {
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ASSETS_DIR)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        ++pictures;
        const SurfacePtr expected(IMG_Load(entry.path().c_str()));
        ASSERT_TRUE(expected);
        std::string error;
        const SurfacePtr got = plat::sdl::LoadPng(SDL_RWFromFile(entry.path().c_str(), "rb"), error);
        ASSERT_TRUE(got) << error;
        EXPECT_EQ(got->format->format, expected->format->format);
        ASSERT_EQ(got->w, expected->w);
        ASSERT_EQ(got->h, expected->h);
        EXPECT_TRUE(Rows(*got) == Rows(*expected));
    }
    EXPECT_GT(pictures, 40);
}

TEST(PngFile, ScreenshotsAreWrittenByteForByteAsSdlImageWritesThem) {
    // A screenshot's layout (ARGB) and one without alpha, filled with something compressible
    // and something not.
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 301, 97, 32, format));
        ASSERT_TRUE(surface);
        auto* p = static_cast<Uint32*>(surface->pixels);
        for (int i = 0; i < surface->w * surface->h; ++i)
            p[i] = i < 9000 ? 0xFF204060u : static_cast<Uint32>(i) * 2654435761u;
        const std::vector<Uint8> ours = Written(surface.get(), [](SDL_Surface* s, SDL_RWops* rw) {
            std::string error;
            return plat::sdl::SavePng(s, rw, error);
        });
        const std::vector<Uint8> theirs =
            Written(surface.get(), [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0) == 0; });
        EXPECT_GT(ours.size(), 1000u);
        EXPECT_TRUE(ours == theirs);
        // And it reads back to the same pixels.
        std::string error;
        const SurfacePtr back =
            plat::sdl::LoadPng(SDL_RWFromConstMem(ours.data(), static_cast<int>(ours.size())), error);
        ASSERT_TRUE(back) << error;
        const SurfacePtr same(SDL_ConvertSurfaceFormat(surface.get(), back->format->format, 0));
        EXPECT_TRUE(Rows(*back) == Rows(*same));
    }
}

TEST(PngFile, ADamagedOrCutFileIsRefusedWithAReason) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    SDL_FillRect(surface.get(), nullptr, 0x80FF8000u);
    std::string error;
    const std::vector<Uint8> whole =
        Written(surface.get(), [&](SDL_Surface* s, SDL_RWops* rw) { return plat::sdl::SavePng(s, rw, error); });
    std::vector<Uint8> flipped = whole;
    flipped[whole.size() / 2] ^= 0x10u;  // inside the picture's data: its checksum no longer holds
    std::vector<Uint8> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    for (const std::vector<Uint8>* bytes : {&std::as_const(flipped), &std::as_const(cut)}) {
        error.clear();
        EXPECT_FALSE(plat::sdl::LoadPng(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
