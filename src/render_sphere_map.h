// Sphere mapping where it changes: a mesh's sphere-map texture coordinates (xservice.h) are made
// again only when the item changed since they were last made (its stamp) or the view turned it
// (the 3 × 3 part of world × view differs). Making them again from the same matrix would give
// the same coordinates, so the pictures are those of mapping at every draw, while an unchanged
// mesh keeps its stamp and can be drawn from the device's kept copy (render_mesh_geometry.h).
//
// What each range was last mapped with is kept in a fixed table; when it is full, the entry used
// longest ago gives way (its range is simply mapped again at its next draw).
#pragma once

#include "common/math3d.h"
#include "xgy/mesh.h"
#include "xgy/xmaterial.h"

constexpr int SPHERE_MAP_RECORD_MAX = 64;

// SphereMapTexCoords of the item (`range` null) or SphereMapTexCoordsInRange of the material's
// vertex range, unless that range was last mapped from the same matrix and the item has not
// changed since.
void SphereMapWhereChanged(MeshItem& item, const Matrix4& world, const Matrix4& view, const Material* range);
// Forgets every record (the next draw of each range maps it).
void ResetSphereMapRecords();
