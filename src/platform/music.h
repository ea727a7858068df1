// Music on the audio device: one MIDI file at a time, played through a software synthesiser.
//
// The end of a piece played once may be reported late (the synthesiser lets the last notes fade),
// so nothing may wait for it.
#pragma once

class MusicOutput {
public:
    virtual ~MusicOutput() = default;

    // Frees the held music and loads the file (script path, see file.h) in its place. False, with
    // nothing held, when the output is closed or the file cannot be read (reported naming it).
    virtual bool LoadMusic(const char* path) = 0;
    // Stops and frees the held music; harmless when there is none.
    virtual void FreeMusic() = 0;
    virtual bool HasMusic() const = 0;
    // Plays the held music from its beginning, `plays` times (-1 for ever, 0 counts as 1),
    // stopping whatever played before. False when nothing is held or it cannot be played.
    virtual bool PlayMusic(int plays) = 0;
    // Stops the music at once; harmless when none plays.
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
    // The music's linear gain, 0 silent to 1 full; applies at once and to later plays.
    virtual void SetMusicGain(float gain) = 0;
};
