#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/VertexHelper.h"

namespace platform::engine {

// A UI image: a sprite drawn over its rectangle in a colour. Subclasses may replace the mesh it
// builds and its hit test. Main thread only.
class Image : public Component {
public:
    Color color;
    const Sprite* sprite = nullptr;  // none: no sprite shown
    RectTransform rectTransform;

    // Builds the mesh again (the engine does so when the image changed).
    void Rebuild() { OnPopulateMesh(m_mesh); }
    const VertexHelper& mesh() const { return m_mesh; }

    // Whether a pointer at r_screenPoint hits the image; the image's own test takes every point the
    // raycaster hands it (one inside its rectangle).
    virtual bool IsRaycastLocationValid(Vector2 r_screenPoint, const Camera* r_eventCamera);

protected:
    // The rectangle as a quad in the image's colour, corners counter-clockwise from the bottom left.
    virtual void OnPopulateMesh(VertexHelper& r_vh);

private:
    VertexHelper m_mesh;
};

}  // namespace platform::engine
