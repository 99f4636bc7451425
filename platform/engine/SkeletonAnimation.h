#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/TrackEntry.h"

namespace platform::engine {

// A skeletal animation component: a skeleton's named animations with their lengths, and the
// animation state's tracks. Nothing is drawn; the frame tick advances each track by the frame's
// delta time times the entry's time scale and raises a finished entry's completion. In a template
// the field "animations" lists "name:seconds" pairs separated by commas. Main thread only.
class SkeletonAnimation : public Component {
public:
    // The animation's length in seconds, or a negative number when the skeleton has none of that name.
    float Duration(std::string_view r_name) const;
    void AddAnimation(std::string r_name, float r_seconds) { m_animations[std::move(r_name)] = r_seconds; }

    // Replaces what track r_track plays with the named animation from its start, or answers
    // nullptr (with an engine error line) when the skeleton has no such animation. The entry
    // stays valid until the track is set again.
    TrackEntry* SetAnimation(int r_track, std::string_view r_name, bool r_loop);
    // What the track plays now, or nullptr.
    TrackEntry* GetCurrent(int r_track);

    // Advances the tracks by r_seconds (the frame tick does it with the frame's delta time).
    void Advance(float r_seconds);

protected:
    void Update() override;

private:
    std::map<std::string, float, std::less<>> m_animations;
    std::map<int, std::unique_ptr<TrackEntry>> m_tracks;
};

}  // namespace platform::engine
