/*
 * Reads and writes small sound files for tests. ReadWav loads the whole file as a string through
 * ReadBytes, picks numbers out with LittleEndian and hands the sample bytes to ReadRawSamples,
 * whose defaults also take a headerless dump. WriteWav goes the other way. Both directions build
 * numbers from single bytes, so the machine's own byte order does not matter.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A RIFF WAVE file read chunk by chunk: its format and 16-bit samples (empty when it is not one).
struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int format = 0;
    std::vector<std::int16_t> samples;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Works from the last byte down, so the bytes 34 12 give 0x1234. The caller must make sure that at
// + bytes stays inside the string.
inline std::uint32_t LittleEndian(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

// Signed 16-bit little-endian samples, as SDL's disk audio driver writes them.
inline std::vector<std::int16_t> ReadRawSamples(const std::string& bytes, std::size_t from = 0,
                                                std::size_t size = std::string::npos) {
    std::vector<std::int16_t> out;
    // The npos case is tested apart because from + npos would wrap round to a small number.
    const std::size_t end = size == std::string::npos ? bytes.size() : std::min(bytes.size(), from + size);
    // An odd byte left at the end is dropped.
    for (std::size_t i = from; i + 1 < end; i += 2) out.push_back(static_cast<std::int16_t>(LittleEndian(bytes, i, 2)));
    return out;
}

inline Wav ReadWav(const std::filesystem::path& file) {
    const std::string s = ReadBytes(file);
    Wav wav;
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return wav;
    for (std::size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const std::size_t size = LittleEndian(s, at + 4, 4);
        // A chunk that claims more bytes than remain ends the walk; values from earlier chunks are
        // kept.
        if (at + 8 + size > s.size()) break;
        if (id == "fmt ") {
            wav.format = static_cast<int>(LittleEndian(s, at + 8, 2));
            wav.channels = static_cast<int>(LittleEndian(s, at + 10, 2));
            wav.rate = static_cast<int>(LittleEndian(s, at + 12, 4));
            wav.bits = static_cast<int>(LittleEndian(s, at + 22, 2));
        } else if (id == "data") {
            wav.samples = ReadRawSamples(s, at + 8, size);
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return wav;
}

// Mono 16-bit PCM, for listening to (or looking at) what a test recorded.
inline bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int rate) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put(36 + bytes, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(bytes, 4);
    for (std::int16_t v : samples) put(static_cast<std::uint16_t>(v), 2);
    return static_cast<bool>(out);
}
