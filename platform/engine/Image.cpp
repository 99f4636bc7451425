/*
 * Builds an image's mesh as one quad of two triangles and accepts every raycast point.
 */
#include "platform/engine/Image.h"

namespace platform::engine {

bool Image::IsRaycastLocationValid(Vector2, const Camera*) { return true; }

void Image::OnPopulateMesh(VertexHelper& r_vh) {
    r_vh.Clear();
    const Vector2 size = rectTransform.size;
    // The pivot is the local origin: a 100 by 40 rectangle with pivot (0.5, 0.25) spans (-50, -10)
    // to (50, 30).
    const float left = -rectTransform.pivot.x * size.x;
    const float bottom = -rectTransform.pivot.y * size.y;
    const Vector4 uv = sprite != nullptr ? sprite->innerUV : Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    const Color32 colour = color.ToColor32();
    r_vh.AddVert({{left, bottom, 0.0f}, colour, {uv.x, uv.y}});
    r_vh.AddVert({{left + size.x, bottom, 0.0f}, colour, {uv.z, uv.y}});
    r_vh.AddVert({{left + size.x, bottom + size.y, 0.0f}, colour, {uv.z, uv.w}});
    r_vh.AddVert({{left, bottom + size.y, 0.0f}, colour, {uv.x, uv.w}});
    r_vh.AddTriangle(0, 1, 2);
    r_vh.AddTriangle(2, 3, 0);
}

}  // namespace platform::engine
