/*
 * Helpers the switches share: starting their "*" + name + suffix label, playing their hit effect,
 * and building their model matrix.
 */
#include "task/game/objfield/switch_label.h"

#include <cstdio>

#include "system/sound/sound_calls.h"
#include "task/game/effect_spark.h"
#include "task/game/objfield/field_label_run.h"
#include "task/game/objfield/field_object.h"
#include "task/game/task_effect.h"
#include "task/game/task_field.h"
#include "xgy/motion_matrix.h"

Handle RunSwitchLabel(const char* name, const char* suffix) {
    char label[FIELD_LABEL_SZ + 8];
    // The name is cut to FIELD_NAME_SZ − 1 characters and a null name becomes empty; snprintf
    // truncates anything longer than the buffer.
    std::snprintf(label, sizeof label, "*%.*s%s", FIELD_NAME_SZ - 1, name != nullptr ? name : "", suffix);
    return RunFieldLabelNow(label);
}

void PlaySwitchEffects(Vector3 point, int sound, int sparks) {
    PlaySe(sound, 0);
    CreateHitFlashEffect(point.x, point.y, point.z);
    CreateSparkBurst(point.x, point.y, point.z, sparks, SWITCH_SPARK_SPREAD, SWITCH_SPARK_LIFE, 255, 255, 255, 0, 0);
}

Matrix4 SwitchWorld(float scale, float yaw, Vector3 p) {
    TransformMatrix t;
    t.SetIdentity();
    t.Scale(scale, scale, scale);
    t.RotateZXY(0.0f, yaw, 0.0f);
    // Scale and yaw come before translation, so the point itself is neither scaled nor turned.
    t.Translate(p.x, p.y, p.z);
    return t.m;
}
