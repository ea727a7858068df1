// Test support: a drawer that writes every call it gets into a trace, naming the sprite by the
// label the test gave its draw record, and may act on each call (to poke the pools mid-draw).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "typesafeprocess/p_system/sprite_kinds.h"

class RecordingDrawer : public SpriteDrawer {
public:
    // Gives the sprite's draw record a label for the trace; returns the sprite.
    template <class Kind>
    Kind* Name(Kind* sprite, const std::string& label) {
        if (sprite != nullptr) labels_[&sprite->rec] = label;
        return sprite;
    }

    void DrawScrollMesh(const ScrollMeshDrawRec* rec) override { Record("ScrollMesh", rec); }
    void DrawUnused(const void* rec) override { Record("Unused", rec); }
    void DrawMeshParts(const MeshPartDrawRec* rec) override { Record("MeshParts", rec); }
    void DrawMesh(const MeshDrawRec* rec) override { Record("Mesh", rec); }
    void DrawBillboard(const BillboardDrawRec* rec) override { Record("Billboard", rec); }
    void DrawLine(const LineDrawRec* rec) override { Record("Line", rec); }
    void Draw2D(const Sprite2DDrawRec* rec) override { Record("2D", rec); }
    void DrawText(const TextDrawRec* rec) override { Record("Text", rec); }

    // The calls since the last take, as "Mesh:a 2D:b ...".
    std::string Take() {
        std::string text;
        for (const std::string& call : calls_) text += (text.empty() ? "" : " ") + call;
        calls_.clear();
        return text;
    }

    std::function<void()> onDraw;  // runs after every recorded call

private:
    void Record(const char* kind, const void* rec) {
        auto it = labels_.find(rec);
        calls_.push_back(std::string(kind) + ":" + (it != labels_.end() ? it->second : "?"));
        if (onDraw) onDraw();
    }

    std::map<const void*, std::string> labels_;
    std::vector<std::string> calls_;
};
