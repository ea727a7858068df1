/*
 * Reads, writes and compares the two text files of a replayed play-through: an input track of
 * control-bit runs, and a trace of hero positions, screen ends and marks. Both loaders pass their
 * file through ReadLines, which splits each line into fields, skips blank and comment lines,
 * handles the shared "end" record and hands every other line to a per-format lambda. The lambda
 * parses fields with the strict Parse helpers and keeps a frame counter that ReadLines also reads
 * to check "end". Loaders fill a local object and move it into the caller's only on success;
 * savers build the whole text in memory and pass it to WriteAtomically.
 */
#include "support/playthrough/play_files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Frames stay below this, so sums such as run.to + 1 stay far from int's limit.
constexpr int kMaxFrame = 100000000;
// The low 15 bits, one for each control; ParseBits rejects any value with a higher bit set.
constexpr std::uint32_t kControlMask = 0x7fff;
constexpr float kMaxCoordinate = 1.0e6f;  // far beyond any stage

// The line split at blanks and tabs (a CR at its end dropped).
std::vector<std::string> Fields(std::string line) {
    // Dropping the CR lets CR LF files parse exactly as LF ones.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::size_t i = 0;
    // Example: " a\tbb " gives "a" and "bb"; the trailing blank ends the scan with i equal to
    // start, so no empty field is pushed.
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool ParseFrame(const std::string& text, int& out) {
    // Nine digits at most keeps atoi within int; the digit check rejects signs and blanks, while
    // leading zeros pass ("007" is 7).
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::atoi(text.c_str());
    return out < kMaxFrame;
}

bool ParseBits(const std::string& text, std::uint32_t& out) {
    // Three to six characters means "0x" plus one to four hex digits; "0X" is rejected, but the
    // digits may be in either case.
    if (text.size() < 3 || text.size() > 6 || text[0] != '0' || text[1] != 'x') return false;
    std::uint32_t value = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        // Four digits at most fit in 16 bits, so this never overflows.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    // Example: "0x8001" sets bit 15, and 0x8001 & ~0x7fff is 0x8000, so it fails.
    if ((value & ~kControlMask) != 0) return false;
    out = value;
    return true;
}

// A number written plainly (strtof's whole text, no hex, no inf or nan) within a million.
bool ParseCoordinate(const std::string& text, float& out) {
    // The character filter keeps strtof from taking hex, inf, nan or leading blanks; "1e" fails
    // because strtof stops before the 'e', and "1e50" fails through errno.
    if (text.empty() || text.size() > 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno != 0 || !(std::fabs(value) <= kMaxCoordinate)) return false;
    out = value;
    return true;
}

// Upper-case names for screens, lower-case ones for marks.
bool ParseName(const std::string& text, char first, char last) {
    // Digits and '_' pass in either range, and a name may begin with a digit.
    if (text.empty() || text.size() > 32) return false;
    for (char c : text)
        if (!((c >= first && c <= last) || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Reads the file's lines, calling `record` with the fields of each record line but "end"; `record`
// returns "" or what is wrong with the line. The "end" record must come last, once, and not before
// `reached` (the frame the records have reached); its count goes to `frames`.
template <typename Record>
bool ReadLines(const std::string& path, std::string& error, const int& reached, int& frames, Record record) {
    // `reached` is a reference, so the "end" check sees the value the lambda last set.
    bool ended = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find('\0') != std::string::npos) {
            error = path + ":" + std::to_string(number) + ": a NUL byte";
            return false;
        }
        const std::vector<std::string> fields = Fields(line);
        // Fields never yields an empty string, so fields[0][0] exists; "#" counts only at the
        // start of the first field.
        if (fields.empty() || fields[0][0] == '#') continue;
        std::string why;
        // Once "end" is read, every later record fails, even a second "end".
        if (ended) {
            why = "a record after \"end\"";
        } else if (fields[0] == "end") {
            // For a track, `reached` is one past the last run: after "10 12 0x0001" it is 13, so
            // "end 12" fails and "end 13" passes.
            if (fields.size() != 2 || !ParseFrame(fields[1], frames)) why = "\"end\" takes one frame count";
            else if (frames < reached) why = "\"end\" before the last record";
            ended = true;
        } else {
            why = record(fields);
        }
        if (!why.empty()) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // An empty file, or one with only comments, fails here.
    if (!ended) {
        error = path + ": no \"end\" record";
        return false;
    }
    return true;
}

// The target is only replaced by a rename of the finished "path.tmp"; on any failure the temporary
// file is removed and the target is not touched.
bool WriteAtomically(const std::string& path, const std::string& text, std::string& error) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the check surfaces write errors while the stream can still report them.
        out.flush();
        if (!out) {
            error = temp + ": cannot be written";
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": cannot be replaced";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

void InputTrack::Append(std::uint32_t bits) {
    // The frame counter advances even for zero bits, so zero frames leave gaps yet still lengthen
    // the track.
    const int frame = frames++;
    if (bits == 0) return;
    // Example: Append(1), Append(1), Append(0), Append(1) gives runs 0..1 and 3..3 with frames 4;
    // the to == frame - 1 test stops the gap from being merged.
    if (!runs.empty() && runs.back().bits == bits && runs.back().to == frame - 1) {
        runs.back().to = frame;
        return;
    }
    runs.push_back({frame, frame, bits});
}

// Depends on runs being ascending and disjoint. Example with runs 0..1 and 3..3: frame 2 leaves lo
// at 1, and run 0..1 ends before 2, so the result is 0.
std::uint32_t InputTrack::BitsAt(int frame) const {
    // Binary search for the last run starting at or before the frame.
    std::size_t lo = 0, hi = runs.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (runs[mid].from <= frame) lo = mid + 1;
        else hi = mid;
    }
    // A frame before the first run, negative frames included, holds nothing.
    if (lo == 0) return 0;
    const TrackRun& run = runs[lo - 1];
    return frame <= run.to ? run.bits : 0;
}

bool LoadInputTrack(const std::string& path, InputTrack& track, std::string& error) {
    InputTrack read;
    // Requiring each run to start at or after this keeps runs ascending and disjoint.
    int next = 0;  // the first frame a run may take
    const bool ok = ReadLines(path, error, next, read.frames, [&](const std::vector<std::string>& f) -> std::string {
        TrackRun run;
        // Bits are the last field in both the one-frame and the range form.
        const std::string& bitsText = f.back();
        if (f.size() == 2) {
            if (!ParseFrame(f[0], run.from)) return "a bad frame";
            run.to = run.from;
        } else if (f.size() == 3) {
            if (!ParseFrame(f[0], run.from) || !ParseFrame(f[1], run.to)) return "a bad frame";
            if (run.to < run.from) return "a run that ends before it starts";
        } else {
            return "expected FRAME BITS, FROM TO BITS or end FRAMES";
        }
        if (!ParseBits(bitsText, run.bits)) return "bad bits (0x and up to four hex digits, controls 0 to 14)";
        if (run.from < next) return "frames out of order or overlapping";
        next = run.to + 1;
        // Zero runs are still checked for order but are not stored, so no stored run has bits 0.
        if (run.bits != 0) read.runs.push_back(run);
        return "";
    });
    if (!ok) return false;
    track = std::move(read);
    return true;
}

bool SaveInputTrack(const std::string& path, const InputTrack& track, std::string& error) {
    std::ostringstream out;
    out << "# Velmora 3D input track: FRAME BITS or FROM TO BITS (both included), then end FRAMES\n";
    char line[64];
    for (const TrackRun& run : track.runs) {
        // "%04x" writes lower-case, zero-padded digits, which ParseBits reads back.
        if (run.from == run.to) std::snprintf(line, sizeof line, "%d 0x%04x\n", run.from, run.bits);
        else std::snprintf(line, sizeof line, "%d %d 0x%04x\n", run.from, run.to, run.bits);
        out << line;
    }
    out << "end " << track.frames << "\n";
    return WriteAtomically(path, out.str(), error);
}

bool LoadPlayTrace(const std::string& path, PlayTrace& trace, std::string& error) {
    PlayTrace read;
    // Equal frames pass, so records of one frame may come in any kind order.
    int last = 0;
    const bool ok = ReadLines(path, error, last, read.frames, [&](const std::vector<std::string>& f) -> std::string {
        int frame = 0;
        if (f[0] == "hero") {
            TracePoint p;
            if (f.size() != 5) return "expected hero FRAME X Y Z";
            if (!ParseFrame(f[1], p.frame)) return "a bad frame";
            if (!ParseCoordinate(f[2], p.x) || !ParseCoordinate(f[3], p.y) || !ParseCoordinate(f[4], p.z))
                return "a bad coordinate";
            frame = p.frame;
            read.hero.push_back(p);
        } else if (f[0] == "gamen") {
            GamenEnd g;
            if (f.size() != 4) return "expected gamen FRAME NAME RESULT";
            if (!ParseFrame(f[1], g.frame)) return "a bad frame";
            if (!ParseName(f[2], 'A', 'Z')) return "a bad screen name";
            // Parsed as a frame, the result cannot be negative; only the 255 cap is added.
            if (!ParseFrame(f[3], g.result) || g.result > 255) return "a bad result (0 to 255)";
            g.name = f[2];
            frame = g.frame;
            read.gamen.push_back(g);
        } else if (f[0] == "mark") {
            TraceMark m;
            if (f.size() != 3) return "expected mark FRAME NAME";
            if (!ParseFrame(f[1], m.frame)) return "a bad frame";
            if (!ParseName(f[2], 'a', 'z')) return "a bad mark name";
            m.name = f[2];
            frame = m.frame;
            read.marks.push_back(m);
        } else {
            return "expected hero, gamen, mark or end";
        }
        // Order is checked across all three kinds together, not within each list.
        if (frame < last) return "frames out of order";
        last = frame;
        return "";
    });
    if (!ok) return false;
    trace = std::move(read);
    return true;
}

bool SavePlayTrace(const std::string& path, const PlayTrace& trace, std::string& error) {
    // The lists merged by frame: within a frame the hero, then the screens, then the marks.
    std::ostringstream out;
    out << "# Velmora 3D play trace: hero FRAME X Y Z, gamen FRAME NAME RESULT, mark FRAME NAME, then end FRAMES\n";
    char line[128];
    std::size_t h = 0, g = 0, m = 0;
    // Larger than any frame a loader accepts, so an exhausted list never wins the comparison.
    constexpr int kNone = 0x7fffffff;
    for (;;) {
        const int hf = h < trace.hero.size() ? trace.hero[h].frame : kNone;
        const int gf = g < trace.gamen.size() ? trace.gamen[g].frame : kNone;
        const int mf = m < trace.marks.size() ? trace.marks[m].frame : kNone;
        if (hf == kNone && gf == kNone && mf == kNone) break;
        // Each list ascends, so taking the smallest head each time yields one ascending stream
        // that LoadPlayTrace accepts.
        if (hf <= gf && hf <= mf) {
            const TracePoint& p = trace.hero[h++];
            // Four decimals round by far less than TRACE_TOLERANCE, so a saved and reloaded trace
            // still compares equal.
            std::snprintf(line, sizeof line, "hero %d %.4f %.4f %.4f\n", p.frame, p.x, p.y, p.z);
        } else if (gf <= mf) {
            const GamenEnd& e = trace.gamen[g++];
            std::snprintf(line, sizeof line, "gamen %d %s %d\n", e.frame, e.name.c_str(), e.result);
        } else {
            const TraceMark& k = trace.marks[m++];
            std::snprintf(line, sizeof line, "mark %d %s\n", k.frame, k.name.c_str());
        }
        out << line;
    }
    out << "end " << trace.frames << "\n";
    return WriteAtomically(path, out.str(), error);
}

// Checks run in a fixed order: hero records, then screen ends, then marks, then frame counts.
// Within each list the common prefix is compared before the lengths, so a wrong record is reported
// before a count mismatch.
std::string CompareTraces(const PlayTrace& expected, const PlayTrace& actual) {
    char text[256];
    const std::size_t hero = std::min(expected.hero.size(), actual.hero.size());
    for (std::size_t i = 0; i < hero; ++i) {
        const TracePoint& e = expected.hero[i];
        const TracePoint& a = actual.hero[i];
        const float d = std::max({std::fabs(e.x - a.x), std::fabs(e.y - a.y), std::fabs(e.z - a.z)});
        // The negated test also counts a NaN distance as a difference.
        if (e.frame != a.frame || !(d <= TRACE_TOLERANCE)) {
            std::snprintf(text, sizeof text, "hero record %zu: frame %d at (%.4f, %.4f, %.4f), expected frame %d at (%.4f, %.4f, %.4f)",
                          i, a.frame, a.x, a.y, a.z, e.frame, e.x, e.y, e.z);
            return text;
        }
    }
    if (expected.hero.size() != actual.hero.size()) {
        std::snprintf(text, sizeof text, "%zu hero records, expected %zu", actual.hero.size(), expected.hero.size());
        return text;
    }
    const std::size_t gamen = std::min(expected.gamen.size(), actual.gamen.size());
    for (std::size_t i = 0; i < gamen; ++i) {
        const GamenEnd& e = expected.gamen[i];
        const GamenEnd& a = actual.gamen[i];
        // The defaulted equality compares frame, name and result, with no tolerance.
        if (!(e == a)) {
            std::snprintf(text, sizeof text, "screen end %zu: %s ended with %d in frame %d, expected %s with %d in frame %d", i,
                          a.name.c_str(), a.result, a.frame, e.name.c_str(), e.result, e.frame);
            return text;
        }
    }
    if (expected.gamen.size() != actual.gamen.size()) {
        std::snprintf(text, sizeof text, "%zu screen ends, expected %zu", actual.gamen.size(), expected.gamen.size());
        return text;
    }
    const std::size_t marks = std::min(expected.marks.size(), actual.marks.size());
    for (std::size_t i = 0; i < marks; ++i) {
        if (!(expected.marks[i] == actual.marks[i])) {
            std::snprintf(text, sizeof text, "mark %zu: %s in frame %d, expected %s in frame %d", i,
                          actual.marks[i].name.c_str(), actual.marks[i].frame, expected.marks[i].name.c_str(),
                          expected.marks[i].frame);
            return text;
        }
    }
    if (expected.marks.size() != actual.marks.size()) {
        std::snprintf(text, sizeof text, "%zu marks, expected %zu", actual.marks.size(), expected.marks.size());
        return text;
    }
    if (expected.frames != actual.frames) {
        std::snprintf(text, sizeof text, "%d frames, expected %d", actual.frames, expected.frames);
        return text;
    }
    return "";
}
