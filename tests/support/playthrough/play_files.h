// The two files of a replayed play-through, plain text with one record a line ("#" starts a
// comment line; blank lines are skipped; LF or CR LF):
//
// The input track: the control bits of every frame of the run, counted from the frame the track
// device is bound in. Frames not named hold nothing.
//   FRAME BITS          one frame
//   FROM TO BITS        the frames FROM to TO, both included
//   end FRAMES          the run's length; the last record, once
// Frames ascend without overlap and lie below FRAMES; BITS is "0x" and up to four hex digits of
// the 15 controls (control_ids.h).
//
// The trace: what the run did.
//   hero FRAME X Y Z    the hero's position in that frame (every 60th while he exists)
//   gamen FRAME NAME N  the screen NAME ended with the result N in that frame
//   mark FRAME NAME     a moment the run's checks look at after that frame (a golden picture of
//                       that name, the slot after the save point); names in lower case
//   end FRAMES          as in the track
// Frames ascend (equal frames keep their order).
//
// A reader checks every line; a bad one fails the whole file with an error naming the file and
// the line. Writers write a temporary file and rename it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TrackRun {
    int from = 0;
    int to = 0;  // included
    std::uint32_t bits = 0;
};

struct InputTrack {
    std::vector<TrackRun> runs;  // ascending, disjoint, none of bits 0
    int frames = 0;

    // Appends a frame's bits (the frame after the last one appended); equal bits extend the run.
    void Append(std::uint32_t bits);
    std::uint32_t BitsAt(int frame) const;
};

struct TracePoint {
    int frame = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct GamenEnd {
    int frame = 0;
    std::string name;
    int result = 0;
    bool operator==(const GamenEnd&) const = default;
};

struct TraceMark {
    int frame = 0;
    std::string name;
    bool operator==(const TraceMark&) const = default;
};

struct PlayTrace {
    std::vector<TracePoint> hero;
    std::vector<GamenEnd> gamen;
    std::vector<TraceMark> marks;
    int frames = 0;
};

// The largest difference of a coordinate two traces may show and still be equal.
constexpr float TRACE_TOLERANCE = 0.01f;

// False with `error` set ("PATH:LINE: why", or "PATH: why") when the file cannot be read or a
// line is bad; the record is left as it was then.
bool LoadInputTrack(const std::string& path, InputTrack& track, std::string& error);
bool SaveInputTrack(const std::string& path, const InputTrack& track, std::string& error);
bool LoadPlayTrace(const std::string& path, PlayTrace& trace, std::string& error);
bool SavePlayTrace(const std::string& path, const PlayTrace& trace, std::string& error);

// "" when the traces agree (frames, screens, results and marks equal, positions within the tolerance),
// else the first difference in words.
std::string CompareTraces(const PlayTrace& expected, const PlayTrace& actual);
