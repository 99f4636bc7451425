#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace PROGRAM {

// A splash: a component on an object template that, run under the start canvas, shows itself and
// reports its end through onCompleted. Run answers true when the splash runs and will report;
// answering false it leaves nothing behind. Clear removes what Run made. Main thread only.
class SplashTemplate : public platform::engine::Component {
public:
    std::function<void()> onCompleted;

    virtual bool Run(platform::engine::SceneObject* r_canvas) = 0;
    virtual void Clear() = 0;

protected:
    // Instantiates r_template under the canvas with the template's own local placement; none,
    // with the error "splash -> template为空", when there is no template.
    static platform::engine::SceneObject* Place(const std::shared_ptr<platform::engine::Prefab>& r_template,
                                                platform::engine::SceneObject* r_canvas);
    static void DestroyObject(platform::engine::Ref<platform::engine::SceneObject>& r_object);
    static platform::engine::Ref<platform::engine::SceneObject> RefTo(platform::engine::SceneObject& r_object) {
        return platform::engine::Ref<platform::engine::SceneObject>(r_object.shared_from_this());
    }
    void ReportCompleted() {
        if (onCompleted) onCompleted();
    }
};

}  // namespace PROGRAM
