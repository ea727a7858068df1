#include "world_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ground_map.h"
#include "pixel_font.h"

namespace {

constexpr float WORLD_SIZE = 250.0f;  // the stage area runs from 0 to 250 in x and z
constexpr int SCALE = 2;              // pixels per unit
constexpr int PANEL = static_cast<int>(WORLD_SIZE) * SCALE;
constexpr int GAP = 12;
constexpr int TITLE = 28;
constexpr int LEGEND = 34;
constexpr int TEXT_SCALE = 2;

constexpr std::uint32_t BACKGROUND = 0xff202020;
constexpr std::uint32_t WATER = 0xff3070c0;
constexpr std::uint32_t INK = 0xffffffff;
constexpr std::uint32_t OUTLINE = 0xff000000;
constexpr std::uint32_t HERO = 0xff30ff30;
constexpr std::uint32_t PEOPLE = 0xffffd040;
constexpr std::uint32_t MONSTER = 0xffff3030;
constexpr std::uint32_t OBJECT = 0xffe0e0e0;
constexpr std::uint32_t PLANT = 0xff206020;
constexpr std::uint32_t SPHERE = 0xff40e0ff;

// ---- the ground ----

// One vertex of the map mesh as the map needs it: where it lies and its drawn colour.
struct GroundVertex {
    float x, y, z;
    std::uint32_t colour;
};

struct Ground {
    std::vector<GroundVertex> vertices;
    std::vector<std::uint32_t> triangles;  // three vertex indices each
};

std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

float ReadFloat(const std::string& bytes, std::size_t at) {
    const std::uint32_t bits = ReadU32(bytes, at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The map mesh file: item count, then per item its vertices (36 bytes: position, normal, colour,
// u, v) and its triangles (three 16-bit indices). Every count is checked against the file's size.
bool ReadGround(const std::filesystem::path& path, Ground& ground) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::size_t at = 0;
    auto has = [&](std::uint64_t n) { return n <= bytes.size() - at; };
    if (!file || !has(4)) return false;
    const std::uint32_t items = ReadU32(bytes, at);
    at += 4;
    for (std::uint32_t item = 0; item < items; ++item) {
        if (!has(4)) return false;
        const std::uint32_t vertexCount = ReadU32(bytes, at);
        at += 4;
        if (!has(std::uint64_t{vertexCount} * 36)) return false;
        const std::size_t base = ground.vertices.size();
        for (std::uint32_t v = 0; v < vertexCount; ++v, at += 36)
            ground.vertices.push_back({ReadFloat(bytes, at), ReadFloat(bytes, at + 4), ReadFloat(bytes, at + 8),
                                       ReadU32(bytes, at + 24)});
        if (!has(4)) return false;
        const std::uint32_t triangleCount = ReadU32(bytes, at);
        at += 4;
        if (!has(std::uint64_t{triangleCount} * 6)) return false;
        for (std::uint32_t i = 0; i < triangleCount * 3; ++i, at += 2) {
            const std::uint32_t index =
                static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
            if (index >= vertexCount) return false;
            ground.triangles.push_back(static_cast<std::uint32_t>(base + index));
        }
    }
    return true;
}

// The pixel of a point of the stage in a panel whose top-left corner is (left, top): north up.
struct Point {
    int x, y;
};
Point ToPixel(int left, int top, float x, float z) {
    return {left + static_cast<int>(std::lround(x * SCALE)),
            top + static_cast<int>(std::lround((WORLD_SIZE - z) * SCALE))};
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t) {
    auto channel = [&](int shift) {
        const float value = ((a >> shift) & 0xff) * (1 - t) + ((b >> shift) & 0xff) * t;
        return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 255.0f)) << shift;
    };
    return 0xff000000 | channel(16) | channel(8) | channel(0);
}

// The ground seen from above: at each pixel the highest face, coloured as its nearest corner,
// tinted blue where it lies under the water.
void DrawGround(Picture& picture, int left, int top, const Ground& ground) {
    std::vector<float> highest(static_cast<std::size_t>(PANEL) * PANEL, -1e9f);
    for (std::size_t t = 0; t + 2 < ground.triangles.size(); t += 3) {
        const GroundVertex* v[3] = {&ground.vertices[ground.triangles[t]], &ground.vertices[ground.triangles[t + 1]],
                                    &ground.vertices[ground.triangles[t + 2]]};
        float px[3], py[3];
        for (int i = 0; i < 3; ++i) {
            px[i] = v[i]->x * SCALE;
            py[i] = (WORLD_SIZE - v[i]->z) * SCALE;
        }
        const float area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
        if (std::fabs(area) < 1e-4f) continue;  // a wall, seen edge-on from above
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({px[0], px[1], px[2]}))));
        const int x1 = std::min(PANEL - 1, static_cast<int>(std::ceil(std::max({px[0], px[1], px[2]}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({py[0], py[1], py[2]}))));
        const int y1 = std::min(PANEL - 1, static_cast<int>(std::ceil(std::max({py[0], py[1], py[2]}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float cx = x + 0.5f, cy = y + 0.5f;
                float w[3];
                for (int i = 0; i < 3; ++i) {
                    const int j = (i + 1) % 3, k = (i + 2) % 3;
                    w[i] = ((px[k] - px[j]) * (cy - py[j]) - (cx - px[j]) * (py[k] - py[j])) / area;
                }
                if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
                const float height = w[0] * v[0]->y + w[1] * v[1]->y + w[2] * v[2]->y;
                float& best = highest[static_cast<std::size_t>(y) * PANEL + x];
                if (height <= best) continue;
                best = height;
                const int nearest = static_cast<int>(std::max_element(w, w + 3) - w);
                std::uint32_t colour = v[nearest]->colour | 0xff000000;
                if (height < GROUND_WATER_LEVEL) colour = Mix(colour, WATER, 0.7f);
                picture.Put(left + x, top + y, colour);
            }
    }
}

// ---- the scripts' placements ----

enum class Kind { Hero, Person, Monster, Object, Plant, Sphere };

struct Placement {
    Kind kind;
    std::string what;  // the command's word (ZEL, GENERALPUB) or the field object's kind (CHEST)
    std::string name;  // the placed thing's name, or the event sphere's label
    float x, z, radius;
};

bool Number(const std::string& word, float& value) {
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size();
}

// The numbers x, y, z from the word at `at` on; false when there are not three.
bool Position(const std::vector<std::string>& words, std::size_t at, float& x, float& z) {
    float y;
    return at + 2 < words.size() && Number(words[at], x) && Number(words[at + 1], y) && Number(words[at + 2], z);
}

bool IsPerson(const std::string& word) {
    return word == "GENERALPUB" || word == "WOMANA" || word == "BUTA" || word == "NAVIY";
}

// Every line of the script that places something at a position of its own: "@PCHR ITEM",
// "@<monster or person> VIEW", "@FIELD ITEM" and "@3DMAP EVENTSPHERE". Things placed round
// another (the small eyes and stone guards) are left out.
std::vector<Placement> ReadPlacements(const std::string& script) {
    std::vector<Placement> placements;
    bool hero = false;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
        if (words.size() < 2 || words[0].size() < 2 || words[0][0] != '@') continue;
        const std::string command = words[0].substr(1);
        Placement p{Kind::Object, command, "", 0, 0, 0};
        if (command == "PCHR" && words[1] == "ITEM" && Position(words, 3, p.x, p.z)) {
            // The first placement is the walk-in; later ones belong to scenes of their own.
            if (hero) continue;
            hero = true;
            p.kind = Kind::Hero;
        } else if (command == "3DMAP" && words[1] == "EVENTSPHERE" && words.size() > 6 &&
                   Position(words, 2, p.x, p.z) && Number(words[5], p.radius)) {
            p.kind = Kind::Sphere;
            p.name = words[6];
        } else if (command == "FIELD" && words[1] == "ITEM" && words.size() > 2) {
            p.what = words[2];
            p.kind = p.what == "GRASS" || p.what == "TREE" ? Kind::Plant : Kind::Object;
            const bool named = words.size() > 3 && !Number(words[3], p.x);
            if (named) p.name = words[3];
            if (!Position(words, named ? 4 : 3, p.x, p.z)) continue;
        } else if (words[1] == "VIEW") {
            // "@GENERALPUB VIEW <look> <name> x y z", the others "@<WORD> VIEW <name> x y z".
            const std::size_t at = command == "GENERALPUB" ? 3 : 2;
            if (words.size() <= at || !Position(words, at + 1, p.x, p.z)) continue;
            p.name = words[at];
            p.kind = IsPerson(command) ? Kind::Person : Kind::Monster;
        } else {
            continue;
        }
        placements.push_back(p);
    }
    return placements;
}

void Disc(Picture& picture, Point c, int radius, std::uint32_t colour) {
    for (int y = -radius - 1; y <= radius + 1; ++y)
        for (int x = -radius - 1; x <= radius + 1; ++x) {
            const int d = x * x + y * y;
            if (d <= radius * radius) picture.Put(c.x + x, c.y + y, colour);
            else if (d <= (radius + 1) * (radius + 1)) picture.Put(c.x + x, c.y + y, OUTLINE);
        }
}

void Ring(Picture& picture, Point c, int radius, std::uint32_t colour) {
    for (int a = 0; a < 720; ++a) {
        const double angle = a * 3.14159265358979 / 360;
        picture.Put(c.x + static_cast<int>(std::lround(radius * std::cos(angle))),
                    c.y + static_cast<int>(std::lround(radius * std::sin(angle))), colour);
    }
}

// Text with a dark edge, so that it reads on grass and water alike.
void Label(Picture& picture, const std::string& text, int x, int y, std::uint32_t colour = INK) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                DrawPixelText(picture, text.c_str(), x + dx * TEXT_SCALE, y + dy * TEXT_SCALE, TEXT_SCALE, OUTLINE);
    DrawPixelText(picture, text.c_str(), x, y, TEXT_SCALE, colour);
}

// What a place is called on the map: the town for its people, the monsters by kind, the save
// signboard, the start and the spheres that lead to other scenes or give something.
std::string PlaceName(const Placement& p) {
    static const std::map<std::string, std::string> spheres = {
        {"*tofield", "TO FIELD"},       {"*tomain", "TO MEADOW"},      {"*toboss", "TO GIANT"},
        {"*tostage1", "TO DUSK"},       {"*bladegive", "SWORD 3+MASK"}, {"*camtour", "CAMERA TOUR"},
        {"*eastplain", "EAST FIELD"},   {"*sky", "WEATHER"},            {"*liftgive", "ROCKS"}};
    static const std::map<std::string, std::string> monsters = {
        {"ZEL", "ZELS"}, {"SNAIL", "SNAILS"}, {"BIGEYE", "BIG EYE"}, {"B_FLOWER", "B FLOWER"},
        {"BLACKTONTON", "BLACKTONTONS"}, {"TURTLE", "TURTLES"}, {"ZELHEAD", ""}};
    switch (p.kind) {
        case Kind::Hero: return "START";
        case Kind::Person: return "TOWN";
        case Kind::Sphere: {
            const auto found = spheres.find(p.name);
            return found == spheres.end() ? "" : found->second;
        }
        case Kind::Monster: {
            const auto found = monsters.find(p.what);
            return found == monsters.end() ? p.what : found->second;
        }
        case Kind::Object: {
            if (p.name == "SAVESIGN") return "SAVE SIGN";
            if (p.what == "TREASURE") return "CHESTS";
            if (p.what == "DOORB") return "GATES";
            return "";
        }
        case Kind::Plant: return "";
    }
    return "";
}

constexpr int LABEL_HEIGHT = PIXEL_GLYPH_HEIGHT * TEXT_SCALE;

struct Box {
    int x, y, width, height;
    bool Overlaps(const Box& o) const {
        return x < o.x + o.width + 4 && o.x < x + width + 4 && y < o.y + o.height + 2 && o.y < y + height + 2;
    }
};

// A place for a label of `width` near the point: right of it, left of it, below, above, then
// further down and up, the first that lies inside the panel and overlaps no label taken.
Box FreeBox(Point at, int width, const Box& panel, const std::vector<Box>& taken) {
    const Box tries[] = {{at.x + 8, at.y - 7, width, LABEL_HEIGHT},
                         {at.x - 8 - width, at.y - 7, width, LABEL_HEIGHT},
                         {at.x - width / 2, at.y + 8, width, LABEL_HEIGHT},
                         {at.x - width / 2, at.y - 8 - LABEL_HEIGHT, width, LABEL_HEIGHT}};
    auto inside = [&](Box box) {
        box.x = std::clamp(box.x, panel.x, panel.x + panel.width - width);
        box.y = std::clamp(box.y, panel.y, panel.y + panel.height - LABEL_HEIGHT);
        return box;
    };
    auto free = [&](const Box& box) {
        return std::none_of(taken.begin(), taken.end(), [&](const Box& other) { return box.Overlaps(other); });
    };
    for (int step = 0; step < 12; ++step)
        for (const Box& base : tries)
            for (int sign : {1, -1}) {
                const Box box = inside({base.x, base.y + sign * step * (LABEL_HEIGHT + 4), width, LABEL_HEIGHT});
                if (free(box)) return box;
            }
    return inside(tries[0]);  // crowded everywhere: beside the point, over whatever is there
}

// The ground's landmarks as the generator lays them out (ground_map.cpp, ground_heights.h).
struct Landmark {
    const char* name;
    float x, z;
};
constexpr Landmark MEADOW_LANDMARKS[] = {
    {"POOL", 195, 195}, {"PLATEAU", 195, 45}, {"TERRACES", 150, 100}, {"TOWER", 16, 26}, {"LADDER", 58, 44},
};

void DrawPanel(Picture& picture, int left, int top, const char* title, const Ground& ground,
               const std::vector<Placement>& placements, bool landmarks) {
    Label(picture, title, left, top - TITLE + 6);
    DrawGround(picture, left, top, ground);
    for (int line = 50; line < static_cast<int>(WORLD_SIZE); line += 50)
        for (int i = 0; i < PANEL; ++i) {
            const Point across = ToPixel(left, top, static_cast<float>(line), 0);
            const Point down = ToPixel(left, top, 0, static_cast<float>(line));
            picture.Put(across.x, top + i, Mix(picture.Get(across.x, top + i), INK, 0.25f));
            picture.Put(left + i, down.y, Mix(picture.Get(left + i, down.y), INK, 0.25f));
        }
    for (const Placement& p : placements) {
        const Point at = ToPixel(left, top, p.x, p.z);
        switch (p.kind) {
            case Kind::Hero: Disc(picture, at, 5, HERO); break;
            case Kind::Person: Disc(picture, at, 4, PEOPLE); break;
            case Kind::Monster: Disc(picture, at, 5, MONSTER); break;
            case Kind::Object: Disc(picture, at, 2, OBJECT); break;
            case Kind::Plant: Disc(picture, at, 1, PLANT); break;
            case Kind::Sphere: Ring(picture, at, std::max(4, static_cast<int>(p.radius * SCALE)), SPHERE); break;
        }
    }
    // Landmarks first, centred on their place; then each name once, beside the middle of the
    // places that bear it, moved on until it overlaps no label before it.
    std::vector<Box> taken;
    if (landmarks)
        for (const Landmark& mark : MEADOW_LANDMARKS) {
            const Point at = ToPixel(left, top, mark.x, mark.z);
            const int width = PixelTextWidth(mark.name, TEXT_SCALE);
            taken.push_back({at.x - width / 2, at.y - 7, width, LABEL_HEIGHT});
            Label(picture, mark.name, at.x - width / 2, at.y - 7, 0xffc0c0c0);
        }
    std::map<std::string, std::pair<Point, int>> names;
    for (const Placement& p : placements) {
        const std::string name = PlaceName(p);
        if (name.empty()) continue;
        const Point at = ToPixel(left, top, p.x, p.z);
        auto& [sum, count] = names[name];
        sum.x += at.x;
        sum.y += at.y;
        ++count;
    }
    // Names of many places first: a group's name (the town, a herd) stays beside its middle, and
    // the names of single places move on round it.
    std::vector<std::pair<std::string, std::pair<Point, int>>> order(names.begin(), names.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
    const Box panel{left, top, PANEL, PANEL};
    for (const auto& [name, place] : order) {
        const Point at{place.first.x / place.second, place.first.y / place.second};
        const Box box = FreeBox(at, PixelTextWidth(name.c_str(), TEXT_SCALE), panel, taken);
        taken.push_back(box);
        Label(picture, name, box.x, box.y);
    }
}

void DrawLegend(Picture& picture, int top) {
    struct Entry {
        const char* text;
        std::uint32_t colour;
    };
    const Entry entries[] = {{"START", HERO},    {"PEOPLE", PEOPLE}, {"MONSTERS", MONSTER},
                             {"OBJECTS", OBJECT}, {"EVENT SPHERES", SPHERE}};
    int x = GAP;
    for (const Entry& e : entries) {
        Disc(picture, {x + 6, top + 8}, 5, e.colour);
        Label(picture, e.text, x + 18, top + 1);
        x += 18 + PixelTextWidth(e.text, TEXT_SCALE) + 30;
    }
    Label(picture, "NORTH IS UP. GRID LINES EVERY 50 UNITS", x, top + 1, 0xffc0c0c0);
}

std::string ReadText(const std::filesystem::path& path, bool& ok) {
    std::ifstream file(path, std::ios::binary);
    ok = static_cast<bool>(file);
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

bool WriteWorldMap(const std::filesystem::path& world, const std::filesystem::path& picturePath) {
    Ground ground;
    const std::filesystem::path mesh = world / GROUND_MESH;
    if (!ReadGround(mesh, ground)) {
        std::fprintf(stderr, "vm_worldgen: cannot read the map mesh \"%s\"\n", mesh.c_str());
        return false;
    }
    struct Scene {
        const char* title;
        const char* script;
        bool landmarks;
    };
    const Scene scenes[] = {{"MEADOW", "script/stage0/stage0x.txt", true},
                            {"FIELD SCENE", "script/stage0/stage0f.txt", false},
                            {"BOSS SCENE", "script/stage0/stage0b.txt", false}};
    constexpr int count = static_cast<int>(std::size(scenes));
    Picture picture(GAP + count * (PANEL + GAP), TITLE + PANEL + GAP + LEGEND, BACKGROUND);
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const std::filesystem::path script = world / scenes[i].script;
        const std::string text = ReadText(script, ok);
        if (!ok) {
            std::fprintf(stderr, "vm_worldgen: cannot read the stage script \"%s\"\n", script.c_str());
            return false;
        }
        DrawPanel(picture, GAP + i * (PANEL + GAP), TITLE, scenes[i].title, ground, ReadPlacements(text),
                  scenes[i].landmarks);
    }
    DrawLegend(picture, TITLE + PANEL + GAP);
    return WritePicture(picturePath, picture);
}
