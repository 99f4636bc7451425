#include "listeners/CircleImage.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/RectTransformUtility.h"

namespace GAME {

using platform::engine::Color32;
using platform::engine::UIVertex;
using platform::engine::Vector2;
using platform::engine::Vector3;
using platform::engine::Vector4;
using platform::engine::VertexHelper;

void CircleImage::OnPopulateMesh(VertexHelper& r_vh) {
    r_vh.Clear();
    _vertexList.clear();
    AddVertex(r_vh);
    AddTriangle(r_vh);
}

void CircleImage::AddVertex(VertexHelper& r_vh) {
    const float w = rectTransform.size.x;
    const float h = rectTransform.size.y;
    const std::int32_t n = segements;
    const float p = showPercent;
    const Vector4 u = sprite != nullptr ? sprite->innerUV : Vector4{};
    const Vector2 uvCenter{(u.x + u.z) * 0.5f, (u.y + u.w) * 0.5f};
    const Vector2 uvScale{(u.z - u.x) / w, (u.w - u.y) / h};
    const Vector2 origin{(0.5f - rectTransform.pivot.x) * w, (0.5f - rectTransform.pivot.y) * h};
    const float radius = w * 0.5f;
    const int filled = static_cast<int>(p * static_cast<float>(n));
    const int coloured = p == 0.0f ? 0 : filled + 1;
    // 2π in single precision; with n = 0 the step is infinite and only the first rim vertex is made.
    const float step = 6.2831855f / static_cast<float>(n);

    r_vh.AddVert(GetUIVertex(GetOriginColor(), {origin.x, origin.y, 0.0f}, {}, uvCenter, uvScale));
    const Color32 colour = color.ToColor32();
    float angle = 0.0f;
    for (int i = 0; i < segements + 1; ++i) {
        const float x = std::cos(angle) * radius;
        const float y = std::sin(angle) * radius;
        const Vector3 position{origin.x + x, origin.y + y, 0.0f};
        r_vh.AddVert(GetUIVertex(i < coloured ? colour : GRAY_COLOR, position, {x, y}, uvCenter, uvScale));
        if (accurateRaycast) _vertexList.push_back(position);
        angle += step;
    }
}

void CircleImage::AddTriangle(VertexHelper& r_vh) const {
    for (int k = 1; k <= segements; ++k) r_vh.AddTriangle(k, 0, k < segements ? k + 1 : 1);
}

Color32 CircleImage::GetOriginColor() const {
    // Saturates at white: a fill fraction above 1 must not wrap the centre round to a dark colour.
    auto channel = [this](std::uint8_t r_gray) {
        const float d = std::clamp((1.0f - static_cast<float>(r_gray) / 255.0f) * showPercent, 0.0f, 1.0f);
        const int lift = static_cast<int>(std::nearbyint(d * 255.0f));
        return static_cast<std::uint8_t>(std::min(255, r_gray + lift));
    };
    return {channel(GRAY_COLOR.r), channel(GRAY_COLOR.g), channel(GRAY_COLOR.b), 255};
}

UIVertex CircleImage::GetUIVertex(Color32 r_col, Vector3 r_pos, Vector2 r_uvPos, Vector2 r_uvCenter,
                                  Vector2 r_uvScale) {
    return {r_pos, r_col, {r_uvCenter.x + r_uvPos.x * r_uvScale.x, r_uvCenter.y + r_uvPos.y * r_uvScale.y}};
}

bool CircleImage::IsRaycastLocationValid(Vector2 r_screenPoint, const platform::engine::Camera* r_eventCamera) {
    if (!accurateRaycast) return Image::IsRaycastLocationValid(r_screenPoint, r_eventCamera);
    Vector2 local;
    // A point the conversion cannot map is no hit (it would otherwise be tested as the centre).
    if (!platform::engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform, r_screenPoint,
                                                                                    r_eventCamera, local))
        return false;
    return GetCrossPointNum(local, _vertexList) % 2 == 1;
}

int CircleImage::GetCrossPointNum(Vector2 r_clickPos, const std::vector<Vector3>& r_vertexList) {
    int count = 0;
    const std::size_t m = r_vertexList.size();
    for (std::size_t i = 1; i <= m; ++i) {
        const Vector3 vert1 = r_vertexList[i - 1];
        const Vector3 vert2 = r_vertexList[i == m ? 0 : i];
        if (IsYInRang(r_clickPos, vert1, vert2) && r_clickPos.x < GetX(vert1, vert2, r_clickPos.y)) ++count;
    }
    return count;
}

bool CircleImage::IsYInRang(Vector2 r_clickPos, Vector3 r_vert1, Vector3 r_vert2) {
    if (r_vert1.y > r_vert2.y) return r_clickPos.y > r_vert2.y && r_clickPos.y < r_vert1.y;
    return r_clickPos.y > r_vert1.y && r_clickPos.y < r_vert2.y;
}

float CircleImage::GetX(Vector3 r_vert1, Vector3 r_vert2, float r_y) {
    return r_vert2.x + (r_vert1.x - r_vert2.x) * (r_y - r_vert2.y) / (r_vert1.y - r_vert2.y);
}

}  // namespace GAME
