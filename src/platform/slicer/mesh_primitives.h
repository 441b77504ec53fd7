#pragma once
// Builders for the simple meshes the game draws and cuts: boxes, spheres (the snowball is an
// icosphere), capsules (stickman limbs), cylinders, cones and flat plane/quad sheets. Sizes
// are in metres; every mesh is centred on the origin (shapes with a height run along y and
// are centred at half height) and comes back as one submesh owned by the caller. Normals
// are outward and unit length, triangles wind as fb::FaceNormal expects, and texture
// coordinates are set. The solid shapes are closed: vertices are duplicated only where the
// normal or uv must jump (hard edges, uv seams), and duplicates carry bit-identical
// positions so the slicer can weld them back together.
#include "platform/slicer/mesh_data.h"

namespace fb {

// Axis-aligned box with full edge lengths `size`; one uv square per face.
MeshData MakeBox(glm::vec3 size);

// Latitude/longitude sphere: `segments` around y (>= 3), `rings` from pole to pole (>= 2).
MeshData MakeSphere(float radius, int segments, int rings);

// Sphere from a subdivided icosahedron: 20 * 4^subdivisions triangles of nearly equal size
// (2 gives the 320-triangle snowball). Uvs are spherical with the seam on the +x side.
MeshData MakeIcosphere(float radius, int subdivisions);

// Cylinder with hemispherical ends; `height` is the full length tip to tip (>= 2 * radius).
MeshData MakeCapsule(float radius, float height, int segments);

// Closed cylinder along y with flat end caps.
MeshData MakeCylinder(float radius, float height, int segments);

// Cone with its apex up at +height/2 and a flat base at -height/2.
MeshData MakeCone(float radius, float height, int segments);

// One-sided floor rectangle in the xz plane facing +y; two triangles, open.
MeshData MakePlane(float sizeX, float sizeZ);

// One-sided rectangle in the xy plane facing -z, i.e. towards a camera that stands at
// negative z looking along +z; u runs along +x and v along +y. Two triangles, open.
MeshData MakeQuad(float width, float height);

}  // namespace fb
