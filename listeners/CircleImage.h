#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Image.h"
#include "platform/engine/Vector3.h"

namespace GAME {

// A UI image drawn as a disc of triangle segments around its rectangle's centre, of the
// rectangle's width as diameter whatever its height. The segments up to the fill fraction take
// the image's colour, the rest a fixed gray; the centre blends from that gray towards white by the
// fraction. With accurateRaycast the hit test keeps to the disc as it was at the last mesh build.
// Settings carry no change notification: a new value shows at the next build. Main thread only.
class CircleImage : public platform::engine::Image {
public:
    static constexpr platform::engine::Color32 GRAY_COLOR{60, 60, 60, 255};

    std::int32_t segements = 100;  // the scene data's spelling
    float showPercent = 1.0f;
    bool accurateRaycast = false;

    CircleImage() { _vertexList.reserve(static_cast<std::size_t>(segements) + 1); }

    bool IsRaycastLocationValid(platform::engine::Vector2 r_screenPoint,
                                const platform::engine::Camera* r_eventCamera) override;

protected:
    void OnPopulateMesh(platform::engine::VertexHelper& r_vh) override;

private:
    void AddVertex(platform::engine::VertexHelper& r_vh);
    void AddTriangle(platform::engine::VertexHelper& r_vh) const;
    platform::engine::Color32 GetOriginColor() const;
    static platform::engine::UIVertex GetUIVertex(platform::engine::Color32 r_col, platform::engine::Vector3 r_pos,
                                                  platform::engine::Vector2 r_uvPos,
                                                  platform::engine::Vector2 r_uvCenter,
                                                  platform::engine::Vector2 r_uvScale);
    static int GetCrossPointNum(platform::engine::Vector2 r_clickPos,
                                const std::vector<platform::engine::Vector3>& r_vertexList);
    static bool IsYInRang(platform::engine::Vector2 r_clickPos, platform::engine::Vector3 r_vert1,
                          platform::engine::Vector3 r_vert2);
    static float GetX(platform::engine::Vector3 r_vert1, platform::engine::Vector3 r_vert2, float r_y);

    // The rim as the last build made it, recorded only with accurateRaycast on.
    std::vector<platform::engine::Vector3> _vertexList;
};

}  // namespace GAME
