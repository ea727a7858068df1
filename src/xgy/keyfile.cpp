/*
 * Builds, releases, reads and writes key-frame motions whose tracks and keys live in a caller's
 * memory control block. Every creating or parsing path calls ReleaseKeyFile first, so earlier
 * tracks never survive. ParseKeyFile reads the image through XgyReader and checks each track's key
 * times. LoadKeyFile fills the shared staging buffer from disk and parses it, and EncodeKeyFile
 * writes the fields back in the order ReadTrack reads them.
 */
#include "xgy/keyfile.h"

#include <new>
#include <string>

#include "common/report.h"

// With a track count of 0 every number fails the first check.
KeyTrack* KeyFile::GetKeyTrack(int no) {
    VM_VERIFY(no < nItemNum);
    VM_VERIFY(no >= 0);
    return pTracks + no;
}

int CreateKeyFile(KeyFile& keys, int count, int length, MCB& mcb) {
    ReleaseKeyFile(keys, mcb);
    if (count < 0) {
        VM_ASSERT(count >= 0);
        return 0;
    }
    // A count of 0 allocates nothing, so pTracks stays null (it was released above) and the call
    // still returns 1.
    if (count > 0) {
        void* memory = mcb.McbAlloc(static_cast<std::size_t>(count) * sizeof(KeyTrack));
        if (memory == nullptr) return 0;
        keys.pTracks = static_cast<KeyTrack*>(memory);
        // McbAlloc hands back raw memory, so each track is constructed in place; ReleaseKeyFile
        // runs the matching destructors.
        for (int i = 0; i < count; ++i) ::new (static_cast<void*>(keys.pTracks + i)) KeyTrack();
    }
    keys.nItemNum = count;
    keys.nLength = length;
    return 1;
}

void ReleaseKeyFile(KeyFile& keys, MCB& mcb) {
    if (keys.pTracks != nullptr) {
        for (int i = 0; i < keys.nItemNum; ++i) {
            // A track's keys live in the same block, so they go back before the track is destroyed
            // and its array freed.
            keys.pTracks[i].Release(mcb);
            keys.pTracks[i].~KeyTrack();
        }
        mcb.McbFree(keys.pTracks);
    }
    keys.pTracks = nullptr;
    keys.nItemNum = 0;
    keys.nLength = 0;
}

void KeyFile::Release(MCB& mcb) { ReleaseKeyFile(*this, mcb); }

namespace {

bool ReadVector(XgyReader& in, Vector3& v, const char* field) {
    return in.Float(&v.x, field) && in.Float(&v.y, field) && in.Float(&v.z, field);
}

bool ReadTrack(XgyReader& in, KeyTrack& track, MCB& mcb) {
    const std::size_t countAt = in.Offset();
    std::int32_t count = 0;
    if (!in.Count(&count, MOTION_KEY_FILE_SIZE, "key count")) return false;
    if (count == 0) {
        in.Fail("key count", countAt, "a key track without keys");
        return false;
    }
    // Create reports how many keys it made, and anything short of count is treated as no room.
    if (track.Create(count, mcb) != count) {
        in.Fail("key count", countAt, "no room in the memory block for the keys");
        return false;
    }
    // Example: times 0, 0, 1 pass because two keys may share a time; -1, 2, 1 fails at the third
    // key, whose time falls below 2.
    for (int i = 0; i < count; ++i) {
        MotionKey& key = *track.Get(i);
        const std::size_t at = in.Offset();
        if (!in.Float(&key.time, "key time") || !ReadVector(in, key.translation, "key translation") ||
            !ReadVector(in, key.rotation, "key rotation") || !ReadVector(in, key.scale, "key scale"))
            return false;
        // The negated tests also refuse a time that is not a number.
        if (i == 0 && !(key.time <= 0.0f)) {
            in.Fail("key time", at, ("the first key starts after time 0, at " + std::to_string(key.time)).c_str());
            return false;
        }
        // Two keys at one time hold a value and then jump; only a time that falls (which no
        // search can place) is refused.
        if (i > 0 && !(key.time >= track.Get(i - 1)->time)) {
            in.Fail("key time", at, ("time " + std::to_string(key.time) + " falls below the key before").c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int ParseKeyFile(KeyFile& keys, XgyBytes bytes, MCB& mcb, const char* name) {
    ReleaseKeyFile(keys, mcb);
    XgyReader in(bytes, name);
    std::int32_t count = 0;
    std::int32_t length = 0;
    if (!in.Count(&count, sizeof(std::int32_t), "track count") || !in.Int32(&length, "length")) return 0;
    if (CreateKeyFile(keys, count, length, mcb) == 0) {
        // The track count is the image's first field, so the report points at offset 0.
        in.Fail("track count", 0, "no room in the memory block for the tracks");
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // One bad track releases every track read so far, so the key file is left empty.
        if (!ReadTrack(in, keys.pTracks[i], mcb)) {
            ReleaseKeyFile(keys, mcb);
            return 0;
        }
    }
    return 1;
}

int LoadKeyFile(KeyFile& keys, const char* path, MCB& mcb) {
    std::vector<unsigned char>& bytes = XgyReadStaging();
    const XgyFileRead read = ReadXgyFile(path, bytes);
    const bool fp = read != XgyFileRead::NotOpened;
    VM_VERIFY(fp && "LoadKeyFile error");
    // A file that opened but could not be read empties the key file and returns 0.
    if (read == XgyFileRead::Failed) {
        ReleaseKeyFile(keys, mcb);
        return 0;
    }
    return ParseKeyFile(keys, bytes, mcb, path);
}

// Example: two tracks of three keys encode to 4 + 4 + 2 × (4 + 3 × 40) = 256 bytes.
std::vector<unsigned char> EncodeKeyFile(KeyFile& keys) {
    XgyWriter out;
    out.Int32(keys.nItemNum);
    out.Int32(keys.nLength);
    for (int t = 0; t < keys.nItemNum; ++t) {
        KeyTrack& track = keys.pTracks[t];
        out.Int32(track.GetNum());
        for (int i = 0; i < track.GetNum(); ++i) {
            const MotionKey& key = *track.Get(i);
            out.Float(key.time);
            for (const Vector3* v : {&key.translation, &key.rotation, &key.scale}) {
                out.Float(v->x);
                out.Float(v->y);
                out.Float(v->z);
            }
        }
    }
    return out.Image();
}

int SaveKeyFile(KeyFile& keys, const char* path) {
    const XgyFileWrite written = WriteXgyFile(path, EncodeKeyFile(keys));
    const bool fp = written != XgyFileWrite::NotOpened;
    VM_VERIFY(fp && "SaveKeyFile error");
    return written == XgyFileWrite::Written ? 1 : 0;
}
