// The game's own PNG reader and writer against SDL_image, which the pictures and the
// screenshots were made and checked with.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "backend/sdl/png_file.h"
#include "backend/sdl/png_plain.h"
#include "backend/sdl/sdl_handles.h"

namespace {

namespace fs = std::filesystem;
using plat::sdl::SurfacePtr;

// The rows of a surface, without the padding at their ends.
std::vector<Uint8> Rows(const SDL_Surface& s) {
    std::vector<Uint8> out;
    const auto* p = static_cast<const Uint8*>(s.pixels);
    // Only the first w * BytesPerPixel bytes of each row are picture; the rest of the pitch is
    // padding that two equal surfaces may fill differently. A 37-pixel RGB24 row is 111 bytes in a
    // pitch of 112, so one byte a row is dropped.
    for (int y = 0; y < s.h; ++y)
        out.insert(out.end(), p + y * s.pitch, p + y * s.pitch + s.w * s.format->BytesPerPixel);
    return out;
}

// What a surface holds as bytes written to memory by `save`.
template <class Save>
std::vector<Uint8> Written(SDL_Surface* surface, Save save) {
    // A memory stream can't grow, so 8 MiB is the most `save` can write here.
    std::vector<Uint8> buffer(8u << 20u);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_TRUE(save(surface, rw));
    // The stream's position after saving is the encoded length, so `save` must leave the stream
    // open and at the end of what it wrote. The stream is closed only after the position is read.
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    return buffer;
}

// The whole file in memory, since ReadPlainPng takes encoded bytes where LoadPng takes a stream.
std::vector<Uint8> FileBytes(const fs::path& path) {
    std::vector<Uint8> bytes(fs::file_size(path));
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    EXPECT_EQ(SDL_RWread(rw, bytes.data(), 1, bytes.size()), bytes.size());
    SDL_RWclose(rw);
    return bytes;
}

// `surface` (RGBA32 or RGB24) as libpng writes it with only `filter` (PNG_FILTER_NONE...), and
// interlaced or not.
std::vector<Uint8> EncodedBy(const SDL_Surface& surface, int filter, bool interlaced) {
    std::vector<Uint8> out;
    std::vector<png_bytep> rows;
    // These pointers go straight into the surface's pixels, stepping by pitch, so libpng reads
    // just the picture part of each row and the surface must outlive the write.
    for (int y = 0; y < surface.h; ++y) rows.push_back(static_cast<png_bytep>(surface.pixels) + y * surface.pitch);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error callbacks were given, so a libpng failure jumps back to this point. The caller then
    // gets an empty vector in place of a half-written picture.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto& bytes = *static_cast<std::vector<Uint8>*>(png_get_io_ptr(p));
            bytes.insert(bytes.end(), data, data + n);
        },
        nullptr);
    // Both formats name a byte order, R, G, B and then A, which is also PNG's, so the rows need no
    // swapping. Any format but RGBA32 is written as three bytes a pixel.
    const bool alpha = surface.format->format == SDL_PIXELFORMAT_RGBA32;
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.w), static_cast<png_uint_32>(surface.h), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The filter constants are bits of a mask: a single bit forces that filter on the rows, while
    // PNG_ALL_FILTERS lets libpng choose row by row.
    png_set_filter(png, 0, filter);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

SurfacePtr SdlImageOf(const std::vector<Uint8>& bytes) {
    // The 1 has SDL_image close the stream. The surface holds decoded pixels of its own, so
    // `bytes` need only last through this call.
    return SurfacePtr(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
}

// A failed ASSERT here leaves only this helper, and the calling test goes on. The null checks come
// before the pointers are used, and the sizes are settled before the bytes are compared.
void ExpectSamePixels(const SDL_Surface* got, const SDL_Surface* expected) {
    ASSERT_TRUE(got);
    ASSERT_TRUE(expected);
    EXPECT_EQ(got->format->format, expected->format->format);
    ASSERT_EQ(got->w, expected->w);
    ASSERT_EQ(got->h, expected->h);
    EXPECT_TRUE(Rows(*got) == Rows(*expected));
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
        EXPECT_TRUE(got) << error;
        ExpectSamePixels(got.get(), expected.get());
        // Each is of the kind the fast reader takes.
        ExpectSamePixels(plat::sdl::ReadPlainPng(FileBytes(entry.path())).get(), expected.get());
    }
    // Without a floor on the count, an empty or wrong assets directory would pass with nothing
    // compared.
    EXPECT_GT(pictures, 40);
}

// Every PNG filter, with and without alpha, through the fast reader; an interlaced picture is
// left to libpng and still read; a damaged one is refused by both.
TEST(PngFile, TheFastReaderUndoesEveryFilterAndLeavesTheRestToLibpng) {
    for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24}) {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 0, format));
        ASSERT_TRUE(surface);
        // Smooth runs and noise, so every predictor has something to predict.
        auto* p = static_cast<Uint8*>(surface->pixels);
        // x counts bytes, not pixels, and runs through the padding too. The left half climbs by 3
        // a byte and 1 a row: byte 2 of row 1 is 2 * 3 + 1 = 7.
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->pitch; ++x)
                p[y * surface->pitch + x] =
                    static_cast<Uint8>(x < surface->pitch / 2 ? x * 3 + y : (x * 7919 + y * 104729) >> 3);
        for (const int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH}) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " filter " + std::to_string(filter));
            const std::vector<Uint8> bytes = EncodedBy(*surface, filter, false);
            ASSERT_FALSE(bytes.empty());
            ExpectSamePixels(plat::sdl::ReadPlainPng(bytes).get(), SdlImageOf(bytes).get());
            // Checking SDL_image's result against the source surface shows that the reference
            // itself is right, so the two readers can't merely agree on a wrong picture.
            ExpectSamePixels(SdlImageOf(bytes).get(), surface.get());
        }
        const std::vector<Uint8> interlaced = EncodedBy(*surface, PNG_ALL_FILTERS, true);
        EXPECT_FALSE(plat::sdl::ReadPlainPng(interlaced));
        std::string error;
        const SurfacePtr read =
            plat::sdl::LoadPng(SDL_RWFromConstMem(interlaced.data(), static_cast<int>(interlaced.size())), error);
        EXPECT_TRUE(read) << error;
        ExpectSamePixels(read.get(), surface.get());
        std::vector<Uint8> damaged = EncodedBy(*surface, PNG_FILTER_PAETH, false);
        // One flipped bit in the middle of the file falls in the compressed data, whose chunk
        // checksum then no longer matches.
        damaged[damaged.size() / 2] ^= 0x01u;
        EXPECT_FALSE(plat::sdl::ReadPlainPng(damaged));
        EXPECT_FALSE(plat::sdl::LoadPng(SDL_RWFromConstMem(damaged.data(), static_cast<int>(damaged.size())), error));
    }
}

TEST(PngFile, ScreenshotsAreWrittenByteForByteAsSdlImageWritesThem) {
    // A screenshot's layout (ARGB) and one without alpha, filled with something compressible
    // and something not.
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 301, 97, 32, format));
        ASSERT_TRUE(surface);
        auto* p = static_cast<Uint32*>(surface->pixels);
        // One index can run over the whole surface because 4-byte pixels leave no padding: the
        // pitch is 301 * 4 = 1204. The first 9000 of the 29197 pixels are one colour, which is
        // rows 0 to 28 and 271 pixels of row 29; the rest is noise.
        for (int i = 0; i < surface->w * surface->h; ++i)
            p[i] = i < 9000 ? 0xFF204060u : static_cast<Uint32>(i) * 2654435761u;
        const std::vector<Uint8> ours = Written(surface.get(), [](SDL_Surface* s, SDL_RWops* rw) {
            std::string error;
            return plat::sdl::SavePng(s, rw, error);
        });
        // The final 0 keeps the stream open, as Written still has to read its position and close
        // it. IMG_SavePNG_RW returns 0 on success, hence the comparison.
        const std::vector<Uint8> theirs =
            Written(surface.get(), [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0) == 0; });
        // Two empty results would also be equal, so the size is checked first.
        EXPECT_GT(ours.size(), 1000u);
        EXPECT_TRUE(ours == theirs);
        // And it reads back to the same pixels.
        std::string error;
        const SurfacePtr back =
            plat::sdl::LoadPng(SDL_RWFromConstMem(ours.data(), static_cast<int>(ours.size())), error);
        ASSERT_TRUE(back) << error;
        // The reader may return another channel layout than the one saved, so the source is
        // converted to the reader's format before the bytes are compared.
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
        // Cleared on each pass, or the message left by the first file would satisfy the check for
        // the second.
        error.clear();
        EXPECT_FALSE(plat::sdl::LoadPng(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
