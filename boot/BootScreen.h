#pragma once

#include <cstdint>
#include <string>

namespace PROGRAM {

// The start scene's parts that the boot drives, as plain state: the engine layer has no UI, so
// the screen is this record, and what a player would see is what its fields hold. Main thread only.
class BootScreen {
public:
    // A shown or hidden part with a text (labels) or without (groups, the progress animation).
    struct Part {
        bool active = true;
        std::string text;
    };
    // The slice of the progress animation last set: the stretch from start to end of the
    // animation's length, played at the time scale and then held.
    struct AnimationSlice {
        std::string name;
        float startRate = 0.0f;
        float endRate = 0.0f;
        float timeScale = 1.0f;
        bool loop = true;
    };
    // What the start-up asks of the display.
    struct ScreenSettings {
        int sleepTimeout = 0;  // -1: never sleep
        bool autoRotation = false;
        bool landscapeLeft = false;
        bool landscapeRight = false;
        bool portrait = true;
        bool portraitUpsideDown = true;
    };

    int screenWidth = 1920;
    int screenHeight = 1080;
    float matchWidthOrHeight = 0.0f;  // the start canvas scaler's weight: 1 matches the height
    ScreenSettings screen;

    Part process;         // the progress group; hidden at hand-over
    Part loading;         // connecting text below the progress display
    Part version;         // version label
    Part gameStartPanel;  // start panel, shown when the splash is over
    Part animation;       // the progress animation's object
    Part percent;         // percentage text
    AnimationSlice slice;
    bool gameStartPanelDestroyed = false;

    // The bundle download of this pass, for a screen that shows bytes and rate: its total length
    // (0 when none runs or ran) and the bytes done so far, as the group last reported them.
    std::uint64_t downloadTotal = 0;
    std::uint64_t downloadDone = 0;
    // The store address the update notice leads to, once the notice showed.
    std::string storeAddress;
};

}  // namespace PROGRAM
