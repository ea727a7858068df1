#include "task/task_posteffect.h"

// The overlays come with their module; until then none is made.
Handle CreatePostEffect(const char*, int, int, int, int, int, int, int, int, int) { return Handle(); }

Param PostEffectTaskProc(Handle) { return 0; }
Param PostEffectAlphaUpProc(Handle) { return 0; }
Param PostEffectAlphaDownProc(Handle) { return 0; }
Param PostEffectShakeProc(Handle) { return 0; }
