// dh_soundgen: synthesises the game's sound clips and writes them as 16-bit mono WAV files.
//
//   dh_soundgen DIR      writes DIR/GateHum.wav, CreatureCall.wav, Engine.wav and Click.wav
//
// Each clip is exactly as long as content/SoundBank.cpp registers it, so a source's play state runs
// the same in the headless runner (which knows only the lengths) as in the desktop host (which plays
// the files). The looping clips (Engine, GateHum) hold a whole number of cycles of every partial and
// cross-fade their noise around the loop point, so they loop without a click. Everything is seeded:
// the same build writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;

// A small deterministic noise source (xorshift), −1 … 1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass filtered noise, `count` samples long and seamless when looped: the tail is
// cross-faded into the head over `fade` samples.
Samples LoopedNoise(std::size_t count, std::size_t fade, double cutoffHz, std::uint32_t seed) {
    Noise noise(seed);
    const double a = 1 - std::exp(-kTwoPi * cutoffHz / kRate);
    Samples raw(count + fade);
    double y = 0;
    for (auto& s : raw) {
        y += a * (noise.Next() - y);
        s = y;
    }
    Samples out(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t i = 0; i < fade; ++i) {
        double t = static_cast<double>(i) / static_cast<double>(fade);
        out[i] = raw[count + i] * (1 - t) + raw[i] * t;
    }
    return out;
}

void Normalize(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    for (double& v : s) v *= peak / m;
}

// The truck's engine at idle: a 55 Hz firing pulse with its harmonics, a slower lope from uneven
// cylinders and a breath of exhaust noise. The host raises the pitch with the truck's speed.
Samples Engine() {
    const std::size_t n = 2 * kRate;  // 2.0 s: 110 cycles of 55 Hz
    Samples noise = LoopedNoise(n, kRate / 10, 900, 7);
    Samples s(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double firing = 0;
        for (int h = 1; h <= 8; ++h) firing += std::sin(kTwoPi * 55 * h * t + h * 0.7) / (h * 0.9);
        double lope = 0.75 + 0.25 * std::sin(kTwoPi * 13.5 * t);  // 27 cycles in 2 s
        double thump = std::pow(0.5 + 0.5 * std::sin(kTwoPi * 27.5 * t), 3);
        s[i] = firing * lope * (0.55 + 0.45 * thump) + noise[i] * 2.2;
    }
    Normalize(s, 0.8);
    return s;
}

// The gates' electric hum: mains hum with its odd harmonics, a slow swell and a faint buzz.
Samples GateHum() {
    const std::size_t n = 3 * kRate;  // 3.0 s: whole cycles of 60 Hz and of the 1/3 Hz swell
    Samples noise = LoopedNoise(n, kRate / 10, 3000, 11);
    Samples s(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double hum = std::sin(kTwoPi * 60 * t) + 0.5 * std::sin(kTwoPi * 120 * t) +
                     0.35 * std::sin(kTwoPi * 180 * t) + 0.2 * std::sin(kTwoPi * 300 * t);
        double swell = 0.8 + 0.2 * std::sin(kTwoPi * t / 3.0);
        double buzz = std::sin(kTwoPi * 60 * t) > 0.92 ? 0.4 : 0.0;
        s[i] = (hum + buzz) * swell + noise[i] * 0.6;
    }
    Normalize(s, 0.6);
    return s;
}

// A creature's call: a throaty honk that rises and falls, with a growl and vibrato.
Samples CreatureCall() {
    const std::size_t n = static_cast<std::size_t>(1.6 * kRate);
    Noise noise(23);
    Samples s(n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double u = t / 1.6;
        // Pitch: up from 150 Hz to 310 Hz, then down to 120 Hz.
        double f = u < 0.35 ? 150 + 160 * (u / 0.35) : 310 - 190 * ((u - 0.35) / 0.65);
        f *= 1 + 0.03 * std::sin(kTwoPi * 6 * t);
        phase += kTwoPi * f / kRate;
        double voice = 0;
        for (int h = 1; h <= 10; ++h) {
            // A formant near 700 Hz gives the call its open, honking vowel.
            double fh = f * h;
            double formant = std::exp(-std::pow((fh - 700) / 450, 2)) + 0.25;
            voice += formant * std::sin(phase * h) / h;
        }
        double growl = 0.7 + 0.3 * std::sin(kTwoPi * 31 * t);
        double env = std::min(1.0, t / 0.06) * std::pow(std::max(0.0, 1 - u), 0.6);
        s[i] = (voice * growl + 0.15 * noise.Next()) * env;
    }
    Normalize(s, 0.85);
    return s;
}

// A button's click: a short, bright tick.
Samples Click() {
    const std::size_t n = static_cast<std::size_t>(0.12 * kRate + 0.5);
    Noise noise(5);
    Samples s(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::exp(-t * 60);
        s[i] = (std::sin(kTwoPi * 1900 * t) * 0.7 + std::sin(kTwoPi * 3100 * t) * 0.3) * env +
               noise.Next() * std::exp(-t * 400) * 0.5;
    }
    Normalize(s, 0.7);
    return s;
}

void PutLe(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);         // format chunk size
    PutLe(out, 1, 2);          // PCM
    PutLe(out, 1, 2);          // mono
    PutLe(out, kRate, 4);      // sample rate
    PutLe(out, kRate * 2, 4);  // byte rate
    PutLe(out, 2, 2);          // block align
    PutLe(out, 16, 2);         // bits per sample
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (double v : s) {
        auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        PutLe(out, static_cast<std::uint16_t>(q), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dh_soundgen DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct Clip {
        const char* name;
        std::function<Samples()> make;
    };
    const Clip clips[] = {{"GateHum", GateHum}, {"CreatureCall", CreatureCall}, {"Engine", Engine}, {"Click", Click}};
    for (const Clip& c : clips) {
        auto path = dir / (std::string(c.name) + ".wav");
        if (!WriteWav(path, c.make())) {
            std::fprintf(stderr, "dh_soundgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
