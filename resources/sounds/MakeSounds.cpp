// Writes the program's three sounds as short, quiet 16-bit mono WAV files into the folder given: a click
// at a press, a rising pair of tones when a test completes and a falling pair when it fails.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
// About a fifth of full scale: heard beside a running stand, never startling.
constexpr double kLoudness = 0.2;

struct Tone {
    double frequency;
    double seconds;
};

void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Each tone fades in and out over 5 ms so that it starts and ends without a click of its own.
std::vector<double> Tones(const std::vector<Tone>& tones) {
    std::vector<double> samples;
    for (const Tone& tone : tones) {
        const int frames = static_cast<int>(tone.seconds * kRate);
        const int fade = kRate / 200;
        for (int i = 0; i < frames; ++i) {
            const double edge = std::min(1.0, std::min(i, frames - 1 - i) / static_cast<double>(fade));
            samples.push_back(edge * std::sin(2.0 * kPi * tone.frequency * i / kRate));
        }
    }
    return samples;
}

// A 25 ms tick: a high tone that dies away quickly.
std::vector<double> Click() {
    std::vector<double> samples;
    const int frames = kRate / 40;
    for (int i = 0; i < frames; ++i)
        samples.push_back(std::exp(-i / (kRate * 0.004)) * std::sin(2.0 * kPi * 2200.0 * i / kRate));
    return samples;
}

bool Write(const std::string& path, const std::vector<double>& samples) {
    std::string data;
    for (const double sample : samples)
        Put(data,
            static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample * kLoudness * 32767))),
            2);
    std::string file = "RIFF";
    Put(file, static_cast<std::uint32_t>(36 + data.size()), 4);
    file += "WAVEfmt ";
    Put(file, 16, 4);
    Put(file, 1, 2); // PCM
    Put(file, 1, 2); // mono
    Put(file, kRate, 4);
    Put(file, kRate * 2, 4);
    Put(file, 2, 2);
    Put(file, 16, 2);
    file += "data";
    Put(file, static_cast<std::uint32_t>(data.size()), 4);
    file += data;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = Write(folder + "/Press.wav", Click()) &&
                         Write(folder + "/TestComplete.wav", Tones({{660.0, 0.12}, {880.0, 0.18}})) &&
                         Write(folder + "/TestFail.wav", Tones({{440.0, 0.15}, {294.0, 0.25}}));
    if (!written) {
        std::fprintf(stderr, "make_sounds: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
