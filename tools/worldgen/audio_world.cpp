#include "audio_world.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "audio_midi.h"
#include "audio_wav.h"

namespace {

constexpr float kPi = 3.14159265f;

// Chime: a bright tone with its octave that follows the sweep, struck by a short pop; Rumble: dark
// noise over a low tone, swelling and fading; Clang: a struck metal's inharmonic partials; Crackle:
// the noise above f0 broken into snaps; Hit: a noise crack over a falling thump.
enum class Wave { Sine, Square, Noise, Bell, Chime, Rumble, Clang, Crackle, Hit };

// One effect: a tone sweeping from f0 to f1 Hz (or noise, darker for lower f0), then optionally a
// second tone at f2 for the second half.
struct EffectSpec {
    Wave wave;
    float f0, f1, f2;
    float seconds;
    float volume;
};

// Slot by slot; the comments name what the game plays there.
constexpr EffectSpec kEffects[WORLD_SOUND_NUM] = {
    {Wave::Sine, 300, 900, 0, 0.25f, 0.5f},      // 0 back flip: a rising whoosh
    {Wave::Square, 660, 660, 990, 0.20f, 0.4f},  // 1 item: two notes up
    {Wave::Noise, 400, 0, 0, 0.15f, 0.6f},       // 2 landing thud
    {Wave::Noise, 3000, 0, 0, 0.40f, 0.5f},      // 3 splash
    {Wave::Chime, 1568, 1319, 784, 0.35f, 0.6f},  // 4 a monster defeated: a pop, then a chime falling
    {Wave::Square, 220, 180, 0, 0.25f, 0.4f},    // 5 door, locked
    {Wave::Rumble, 90, 45, 0, 0.90f, 0.9f},      // 6 the ground quakes: a low rumble
    {Wave::Noise, 200, 0, 0, 0.60f, 0.5f},       // 7 mechanism rumble
    {Wave::Noise, 1500, 0, 0, 0.30f, 0.6f},      // 8 a pot breaks
    {Wave::Bell, 1319, 1319, 0, 1.40f, 0.7f},       // 9 the logo's chime: a bell on E6
    {Wave::Square, 1200, 1200, 0, 0.05f, 0.3f},  // 10 cursor move
    {Wave::Sine, 700, 700, 520, 0.22f, 0.5f},    // 11 question, cancel
    {Wave::Sine, 600, 900, 0, 0.20f, 0.5f},      // 12
    {Wave::Square, 523, 523, 784, 0.30f, 0.4f},  // 13 decide, quit
    {Wave::Square, 900, 600, 0, 0.15f, 0.4f},    // 14 switch
    {Wave::Sine, 330, 330, 0, 0.30f, 0.5f},      // 15
    {Wave::Sine, 400, 600, 0, 0.10f, 0.4f},      // 16 a growing box
    {Wave::Noise, 900, 0, 0, 0.35f, 0.6f},       // 17 the camera swings behind
    {Wave::Sine, 1000, 1500, 0, 0.15f, 0.4f},    // 18
    {Wave::Sine, 250, 700, 0, 0.18f, 0.5f},      // 19 spin attack
    {Wave::Square, 440, 880, 0, 0.20f, 0.4f},    // 20
    {Wave::Sine, 784, 784, 1047, 0.30f, 0.5f},   // 21
    {Wave::Sine, 200, 100, 0, 0.30f, 0.5f},      // 22
    {Wave::Square, 300, 300, 450, 0.25f, 0.4f},  // 23
    {Wave::Sine, 1500, 800, 0, 0.12f, 0.4f},     // 24
    {Wave::Hit, 2500, 320, 90, 0.18f, 0.8f},     // 25 a hit: a crack and a thump
    {Wave::Clang, 1100, 0, 0, 0.45f, 0.6f},      // 26 a clang on a shell or a shield
    {Wave::Noise, 300, 0, 0, 0.40f, 0.7f},       // 27 a heavy fall
    {Wave::Sine, 600, 300, 0, 0.25f, 0.5f},      // 28
    {Wave::Square, 300, 150, 0, 0.35f, 0.5f},    // 29 damage
    {Wave::Crackle, 2000, 0, 0, 0.30f, 0.6f},    // 30 the sparks of a strong hit: crackling
    {Wave::Sine, 160, 110, 0, 0.12f, 0.6f},      // 31 the low-life heartbeat
};
// 43: a dull knock on wood.
constexpr EffectSpec kDoorStrike = {Wave::Noise, 500, 0, 0, 0.25f, 0.7f};

std::vector<std::int16_t> Synthesise(const EffectSpec& spec, std::uint32_t seed) {
    const int count = static_cast<int>(spec.seconds * WAV_SAMPLE_RATE);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    float phase = 0.0f;
    float low = 0.0f;  // the noise's low-pass state
    const bool noisy = spec.wave == Wave::Noise || spec.wave == Wave::Rumble || spec.wave == Wave::Crackle || spec.wave == Wave::Hit;
    const float smoothing = noisy ? std::fmin(1.0f, 2.0f * kPi * spec.f0 / WAV_SAMPLE_RATE) : 0.0f;
    std::uint32_t random = seed * 2654435761u + 1u;
    float gate = 1.0f;   // the crackle's snap
    float lower = 0.0f;  // the rumble's second low-pass
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        float frequency = spec.f0 + (spec.f1 - spec.f0) * t;
        if (spec.f2 > 0.0f && t >= 0.5f) frequency = spec.f2;
        // The tones under noise sweep from f1 to f2 (the rumble's to half of f1).
        if (spec.wave == Wave::Rumble) frequency = spec.f1 * (1.0f - 0.5f * t);
        if (spec.wave == Wave::Hit) frequency = spec.f1 + (spec.f2 - spec.f1) * t;
        float white = 0.0f;
        if (noisy || spec.wave == Wave::Chime || spec.wave == Wave::Clang) {
            random = random * 1664525u + 1013904223u;
            white = static_cast<float>(random >> 8) / 8388608.0f - 1.0f;
            low += (noisy ? smoothing : 1.0f) * (white - low);
            lower += smoothing * (low - lower);
        }
        phase += 2.0f * kPi * frequency / WAV_SAMPLE_RATE;
        if (phase > 2.0f * kPi) phase -= 2.0f * kPi;
        float value = 0.0f;
        switch (spec.wave) {
        case Wave::Sine:
            value = std::sin(phase);
            break;
        case Wave::Square:
            value = phase < kPi ? 0.6f : -0.6f;
            break;
        case Wave::Bell:
            // Inharmonic partials that die away faster the higher they are.
        {
            const float w = 2.0f * kPi * spec.f0 * static_cast<float>(i) / WAV_SAMPLE_RATE;
            value = 0.6f * std::sin(w) + 0.3f * std::sin(2.76f * w) * std::exp(-3.0f * t) +
                    0.15f * std::sin(5.40f * w) * std::exp(-6.0f * t);
        }
            break;
        case Wave::Noise:
            value = 2.0f * low;
            break;
        case Wave::Chime:
            value = 0.55f * std::sin(phase) + 0.25f * std::sin(2.0f * phase) + (t < 0.06f ? white * (1.0f - t / 0.06f) : 0.0f);
            break;
        case Wave::Rumble:
            value = (12.0f * lower + 0.5f * std::sin(phase)) * (0.6f + 0.4f * std::sin(2.0f * kPi * 9.0f * t * spec.seconds));
            break;
        case Wave::Clang: {
            const float w = 2.0f * kPi * spec.f0 * static_cast<float>(i) / WAV_SAMPLE_RATE;
            value = 0.45f * std::sin(w) + 0.3f * std::sin(2.32f * w) * std::exp(-2.0f * t) +
                    0.2f * std::sin(4.25f * w) * std::exp(-4.0f * t) + 0.12f * std::sin(6.63f * w) * std::exp(-7.0f * t) +
                    (t < 0.02f ? 0.5f * white : 0.0f);
            value *= std::exp(2.5f * t);  // rings on against the common decay
        } break;
        case Wave::Crackle:
            if (i % 220 == 0) gate = (random >> 28) > 9 ? 1.0f : 0.1f;
            value = 1.5f * (white - low) * gate;  // the noise above f0
            break;
        case Wave::Hit:
            value = 2.0f * low * std::exp(-12.0f * t) + 0.8f * std::sin(phase);
            break;
        }
        const float attack = std::fmin(1.0f, static_cast<float>(i) / (0.005f * WAV_SAMPLE_RATE));
        const float decay = std::exp(-4.0f * t) * (1.0f - t);
        const float sample = std::fmax(-1.0f, std::fmin(1.0f, value * attack * decay * spec.volume));
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(sample * 32767.0f);
    }
    return samples;
}

// A piece: a melody over a bass line, four bars of 4/4 repeating the melody's pattern on the
// chord roots.
struct PieceSpec {
    int beatsPerMinute;
    int melodyProgram;  // General MIDI, 0 based
    int bassProgram;
    int roots[4];       // the bass key of each bar
    int melody[8];      // semitones above the bar's root, one per eighth note
};

constexpr PieceSpec kPieces[] = {
    {132, 80, 38, {48, 53, 55, 48}, {12, 16, 19, 16, 24, 19, 16, 19}},  // 1300: square lead, synth bass
    {92, 73, 32, {50, 55, 57, 50}, {12, 14, 16, 19, 21, 19, 16, 14}},   // feather: flute over acoustic bass
    {72, 48, 42, {45, 41, 43, 45}, {12, 15, 19, 15, 24, 19, 15, 12}},   // eos: strings over cello
    {110, 0, 32, {43, 48, 50, 43}, {12, 16, 19, 24, 19, 16, 12, 7}},    // dpa: piano
    {120, 19, 42, {41, 46, 48, 41}, {12, 19, 17, 16, 12, 16, 17, 19}},  // ah1_rrm: organ
};

MidiPiece ComposePiece(const PieceSpec& spec) {
    MidiPiece piece;
    piece.beatsPerMinute = spec.beatsPerMinute;
    piece.channelCount = 2;
    piece.programs[0] = spec.melodyProgram;
    piece.programs[1] = spec.bassProgram;
    constexpr int eighth = MIDI_TICKS_PER_QUARTER / 2;
    constexpr int bar = 4 * MIDI_TICKS_PER_QUARTER;
    for (int b = 0; b < 4; ++b) {
        const int root = spec.roots[b];
        for (int beat = 0; beat < 4; ++beat)
            piece.notes.push_back({1, root - 12, 90, b * bar + beat * MIDI_TICKS_PER_QUARTER, MIDI_TICKS_PER_QUARTER - 40});
        for (int e = 0; e < 8; ++e)
            piece.notes.push_back({0, root + spec.melody[e], 100, b * bar + e * eighth, eighth - 20});
    }
    return piece;
}

}  // namespace

std::string WorldSoundName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "sound/se%02d.wav", n);
    return name;
}

bool WriteAudio(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder / "sound", error);
    std::filesystem::create_directories(folder / "bgm", error);
    for (int n = 0; n < WORLD_SOUND_NUM; ++n) {
        const auto samples = Synthesise(kEffects[n], static_cast<std::uint32_t>(n + 1));
        if (!WriteWav16Mono((folder / WorldSoundName(n)).string(), samples, WAV_SAMPLE_RATE)) return false;
    }
    const auto knock = Synthesise(kDoorStrike, WORLD_DOOR_STRIKE_SOUND + 1);
    if (!WriteWav16Mono((folder / WorldSoundName(WORLD_DOOR_STRIKE_SOUND)).string(), knock, WAV_SAMPLE_RATE)) return false;
    static_assert(std::size(kPieces) == std::size(WORLD_MUSIC_NAMES), "one piece per name");
    for (std::size_t i = 0; i < std::size(kPieces); ++i) {
        const auto path = folder / "bgm" / (std::string(WORLD_MUSIC_NAMES[i]) + ".mid");
        if (!WriteMidi(path.string(), ComposePiece(kPieces[i]))) return false;
    }
    return true;
}
