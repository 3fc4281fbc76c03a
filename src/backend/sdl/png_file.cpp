#include "backend/sdl/png_file.h"

#if defined(ZB_LIBPNG)

#include <png.h>

#include <vector>

#include "backend/sdl/png_plain.h"

namespace plat::sdl {
namespace {

// A picture's file is read whole; none of the game's comes near this.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{64} << 20u;

// What libpng's callbacks reach through its user pointers. Held apart from the functions that
// call setjmp, so nothing they keep in registers is lost when libpng jumps back on an error.
struct PngIo {
    SDL_RWops* rw = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    SurfacePtr surface;
    std::vector<png_bytep> rows;
    std::string message;
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    static_cast<PngIo*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto& io = *static_cast<PngIo*>(png_get_io_ptr(png));
    if (SDL_RWread(io.rw, out, 1, count) != count) png_error(png, "the file ends early");
}

void WriteBytes(png_structp png, png_bytep data, png_size_t count) {
    auto& io = *static_cast<PngIo*>(png_get_io_ptr(png));
    if (SDL_RWwrite(io.rw, data, 1, count) != count) png_error(png, SDL_GetError());
}

void Flush(png_structp) {}

void PointRows(PngIo& io, SDL_Surface* surface) {
    io.rows.resize(static_cast<std::size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y)
        io.rows[static_cast<std::size_t>(y)] = static_cast<png_bytep>(surface->pixels) + y * surface->pitch;
}

// Every depth, palette and transparency comes out as 8-bit RGB, or RGBA where the file has
// any transparency: the pixels SDL_image gives for the game's files.
bool Decode(PngIo& io) {
    if (setjmp(png_jmpbuf(io.png))) return false;
    png_set_read_fn(io.png, &io, &ReadBytes);
    // Every chunk's CRC is checked, the picture's data included: zlib's second checksum of
    // the same bytes, a fifth of the decoding's time, would find nothing more.
    png_set_option(io.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(io.png, io.info);
    png_set_expand(io.png);
    png_set_strip_16(io.png);
    png_set_gray_to_rgb(io.png);
    png_set_interlace_handling(io.png);
    png_read_update_info(io.png, io.info);
    const int channels = png_get_channels(io.png, io.info);
    io.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(png_get_image_width(io.png, io.info)),
                                                    static_cast<int>(png_get_image_height(io.png, io.info)), 0,
                                                    channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24));
    if (!io.surface) {
        io.message = SDL_GetError();
        return false;
    }
    PointRows(io, io.surface.get());
    png_read_image(io.png, io.rows.data());
    return true;
}

bool Encode(PngIo& io, SDL_Surface* source, int colourType) {
    if (setjmp(png_jmpbuf(io.png))) return false;
    png_set_write_fn(io.png, &io, &WriteBytes, &Flush);
    png_set_IHDR(io.png, io.info, static_cast<png_uint_32>(source->w), static_cast<png_uint_32>(source->h), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(io.png, io.info, io.rows.data());
    png_write_png(io.png, io.info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

SurfacePtr LoadPng(SDL_RWops* rw, std::string& error) {
    // The whole file first: the game's pictures take the fast way (ReadPlainPng), anything else
    // goes through libpng from the same bytes.
    std::vector<Uint8> file;
    Uint8 block[16384];
    for (std::size_t got; (got = SDL_RWread(rw, block, 1, sizeof block)) > 0;) {
        if (file.size() + got > MAX_FILE_BYTES) {
            SDL_RWclose(rw);
            error = "the file is larger than any picture of the game's";
            return nullptr;
        }
        file.insert(file.end(), block, block + got);
    }
    SDL_RWclose(rw);
    if (SurfacePtr plain = ReadPlainPng(file)) return plain;
    rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    PngIo io;
    io.rw = rw;
    io.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, &OnError, &OnWarning);
    if (io.png) io.info = png_create_info_struct(io.png);
    const bool ok = io.info && Decode(io);
    png_destroy_read_struct(io.png ? &io.png : nullptr, io.info ? &io.info : nullptr, nullptr);
    SDL_RWclose(rw);
    if (ok) return std::move(io.surface);
    error = io.message.empty() ? "out of memory" : io.message;
    return nullptr;
}

bool SavePng(SDL_Surface* surface, SDL_RWops* rw, std::string& error) {
    // RGBA bytes where the surface has alpha, RGB bytes where it has none.
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format);
    const Uint32 format = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SurfacePtr converted;
    SDL_Surface* source = surface;
    if (surface->format->format != format) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, format, 0));
        if (!converted) {
            error = SDL_GetError();
            return false;
        }
        source = converted.get();
    }
    PngIo io;
    io.rw = rw;
    PointRows(io, source);
    io.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, &OnError, &OnWarning);
    if (io.png) io.info = png_create_info_struct(io.png);
    const bool ok = io.info && Encode(io, source, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    png_destroy_write_struct(io.png ? &io.png : nullptr, io.info ? &io.info : nullptr);
    if (!ok) error = io.message.empty() ? "out of memory" : io.message;
    return ok;
}

}  // namespace plat::sdl

#else

#include <SDL_image.h>

namespace plat::sdl {

SurfacePtr LoadPng(SDL_RWops* rw, std::string& error) {
    SurfacePtr surface(IMG_Load_RW(rw, 1));
    if (!surface) error = IMG_GetError();
    return surface;
}

bool SavePng(SDL_Surface* surface, SDL_RWops* rw, std::string& error) {
    if (IMG_SavePNG_RW(surface, rw, 0) == 0) return true;
    error = IMG_GetError();
    return false;
}

}  // namespace plat::sdl

#endif
