#pragma once

#include <array>
#include <vector>

#include "platform/engine/UIVertex.h"

namespace platform::engine {

// The mesh a UI graphic builds: vertices and triangles by vertex index. Clear keeps the storage.
class VertexHelper {
public:
    void Clear() {
        m_vertices.clear();
        m_triangles.clear();
    }
    void AddVert(const UIVertex& r_vertex) { m_vertices.push_back(r_vertex); }
    void AddTriangle(int r_a, int r_b, int r_c) { m_triangles.push_back({r_a, r_b, r_c}); }

    int currentVertCount() const { return static_cast<int>(m_vertices.size()); }
    const std::vector<UIVertex>& vertices() const { return m_vertices; }
    const std::vector<std::array<int, 3>>& triangles() const { return m_triangles; }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<std::array<int, 3>> m_triangles;
};

}  // namespace platform::engine
