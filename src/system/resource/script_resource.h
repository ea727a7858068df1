// Script texts as resources: a `ScriptText` in a block of its pool's memory (far too large for a
// control block), loaded with the script loader. P0 holds the start-up scripts and the screen
// flow, P1 the stage scripts of a game run. A script-text resource is loaded again for each new
// script; the loader clears the record first.
#pragma once

#include "system/script/script_text.h"
#include "typesafeprocess/p_system/pcbclass.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/resourceservice.h"

struct ScriptTextKind {
    using Data = ScriptText;
    template <class W, class Pool>
    using Holder = PcbClass<W, Pool>;

    // 1 when the file was read; 0 when it could not be opened or read (the text is then empty).
    static int Load(ScriptText& text, const char* path, MCB& mcb);
    // The text has no arrays of its own: nothing to free.
    static void Release(ScriptText& text, MCB& mcb) {}
};

using ScriptTextServiceP0 = ResourceService<P0, ScriptTextKind>;
using ScriptTextServiceP1 = ResourceService<P1, ScriptTextKind>;
