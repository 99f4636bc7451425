// The circle image's mesh (counts, colours, geometry, texture coordinates) and its disc hit test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "listeners/CircleImage.h"

namespace {

using platform::engine::Color32;
using platform::engine::Vector2;

constexpr Color32 kGray{60, 60, 60, 255};
constexpr Color32 kRed{255, 0, 0, 255};

std::shared_ptr<GAME::CircleImage> Circle(int r_segments, float r_percent) {
    auto image = std::make_shared<GAME::CircleImage>();
    image->color = {1.0f, 0.0f, 0.0f, 1.0f};
    image->segements = r_segments;
    image->showPercent = r_percent;
    image->Rebuild();
    return image;
}

TEST(CircleImage, TheMeshHasACentreAndARimColouredUpToTheFillFraction) {
    struct Case {
        int n;
        float p;
        int vertices, triangles;
        Color32 centre;
        int lastColoured;  // rim index; -1: none
    };
    const Case cases[] = {
        {100, 1.0f, 102, 100, {255, 255, 255, 255}, 100},
        {100, 0.0f, 102, 100, kGray, -1},
        {100, 0.5f, 102, 100, {158, 158, 158, 255}, 50},
        {100, 0.25f, 102, 100, {109, 109, 109, 255}, 25},
        {0, 1.0f, 2, 0, {255, 255, 255, 255}, 0},
        {-3, 1.0f, 1, 0, {255, 255, 255, 255}, -1},
        // A fill fraction above 1 saturates at white instead of wrapping round to dark.
        {10, 2.0f, 12, 10, {255, 255, 255, 255}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " p=" << c.p);
        auto image = Circle(c.n, c.p);
        const auto& vertices = image->mesh().vertices();
        ASSERT_EQ(static_cast<int>(vertices.size()), c.vertices);
        EXPECT_EQ(static_cast<int>(image->mesh().triangles().size()), c.triangles);
        EXPECT_EQ(vertices[0].color, c.centre);
        for (int rim = 0; rim + 1 < c.vertices; ++rim)
            ASSERT_EQ(vertices[rim + 1].color, rim <= c.lastColoured ? kRed : kGray) << "rim vertex " << rim;
    }
}

TEST(CircleImage, TrianglesFanRoundTheCentreAndCloseOnTheFirstRimVertex) {
    auto image = Circle(3, 1.0f);
    EXPECT_EQ(image->mesh().triangles(), (std::vector<std::array<int, 3>>{{1, 0, 2}, {2, 0, 3}, {3, 0, 1}}));
}

TEST(CircleImage, TheDiscTakesTheWidthAsDiameterAroundTheRectanglesCentre) {
    platform::engine::Sprite sprite;  // texture rectangle (0, 0, 1, 1)
    auto image = std::make_shared<GAME::CircleImage>();
    image->sprite = &sprite;
    image->segements = 4;
    image->rectTransform.size = {200.0f, 100.0f};
    image->rectTransform.pivot = {0.0f, 0.0f};
    image->Rebuild();
    const auto& v = image->mesh().vertices();
    EXPECT_EQ(v[0].position, (platform::engine::Vector3{100.0f, 50.0f, 0.0f}));
    EXPECT_EQ(v[0].uv0, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(v[1].position, (platform::engine::Vector3{200.0f, 50.0f, 0.0f}));
    EXPECT_EQ(v[1].uv0, (Vector2{1.0f, 0.5f}));
    EXPECT_NEAR(v[2].position.y, 150.0f, 1e-3f) << "beyond the rectangle's top";
    EXPECT_NEAR(v[2].uv0.y, 1.5f, 1e-5f);
    EXPECT_NEAR(v[5].position.x, v[1].position.x, 1e-3f) << "the last rim vertex comes back to the first";
    // Without a sprite every texture coordinate is the centre of an empty rectangle.
    image->sprite = nullptr;
    image->Rebuild();
    EXPECT_EQ(image->mesh().vertices()[1].uv0, (Vector2{0.0f, 0.0f}));
}

TEST(CircleImage, TheAccurateHitTestKeepsToTheDiscOfTheLastBuild) {
    auto image = Circle(100, 0.0f);  // the fill fraction does not narrow the hit area
    image->rectTransform.screenPosition = {300.0f, 200.0f};
    EXPECT_TRUE(image->IsRaycastLocationValid({348.0f, 248.0f}, nullptr)) << "off: the image's own test";
    image->accurateRaycast = true;
    EXPECT_FALSE(image->IsRaycastLocationValid({300.0f, 200.0f}, nullptr)) << "no rim recorded before a build";
    image->Rebuild();
    struct Case {
        Vector2 screen;
        bool hit;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{{300.0f, 200.0f}, true}, Case{{330.0f, 170.0f}, true}, Case{{348.0f, 248.0f}, false},
                          Case{{252.0f, 152.0f}, false}, Case{{225.0f, 200.0f}, false}, Case{{325.0f, 200.0f}, true},
                          Case{{nan, 200.0f}, false}}) {
        EXPECT_EQ(image->IsRaycastLocationValid(c.screen, nullptr), c.hit) << c.screen.x << "," << c.screen.y;
    }
}

}  // namespace
