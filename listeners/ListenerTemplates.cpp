// Object templates name listener components by their host class ("GAME.ButtonVoice") with the
// values set in the scene under the members' names ("m_voice"); a value that is absent keeps the
// new component's default. The component's interpreted twin comes into being as for any listener
// component: on its first message, once the placed object wakes.
#include <memory>
#include <string>

#include "listeners/ActiveVoice.h"
#include "listeners/BackBlur.h"
#include "listeners/ButtonVoice.h"
#include "listeners/DialogDisplayAnimation.h"
#include "listeners/FixedIpx.h"
#include "listeners/FixedIpxToLayoutGroup.h"
#include "listeners/InputFieldClamp.h"
#include "listeners/InputFieldShouldHideMobileInput.h"
#include "listeners/KeybackListener.h"
#include "listeners/KeyboardHeightFollower.h"
#include "listeners/ScrollContentAlphaFollower.h"
#include "listeners/TextEmojiIgnore.h"
#include "listeners/TextEmojiSupport.h"
#include "listeners/TextMultipleLanguage.h"
#include "listeners/TextSetOSFont.h"
#include "platform/engine/Prefab.h"

namespace GAME {
namespace {

using platform::engine::Prefab;
using platform::engine::PrefabFields;

// Ties a host class to its template name. r_read copies the scene's values into a new component;
// without one, the component keeps the values it was constructed with.
template <class T>
void Register(void (*r_read)(T&, const PrefabFields&) = nullptr) {
    // The name comes from a virtual method, so a temporary T is built just to ask for it; T
    // therefore needs a default constructor. The factory captures r_read by value because it
    // outlives this call.
    Prefab::RegisterComponent(T().typeFullName(), [r_read](const PrefabFields& r_fields, const Prefab&) {
        // Each run of the factory makes a separate component, so placed objects share no fields.
        auto component = std::make_shared<T>();
        if (r_read != nullptr) r_read(*component, r_fields);
        return component;
    });
}

// The component's present value doubles as the fallback, which keeps the defaults in the class
// alone.
void ReadVoice(ButtonVoice& r_component, const PrefabFields& r_fields) {
    r_component.m_voice = r_fields.Text("m_voice", r_component.m_voice);
    r_component.m_path = r_fields.Text("m_path", r_component.m_path);
}

void ReadActiveVoice(ActiveVoice& r_component, const PrefabFields& r_fields) {
    r_component.m_voice = r_fields.Text("m_voice", r_component.m_voice);
    r_component.m_path = r_fields.Text("m_path", r_component.m_path);
    r_component.m_backGoundMusic = r_fields.Flag("m_backGoundMusic", r_component.m_backGoundMusic);
}

// Enums are read as numbers, with the default making a round trip through float: without
// "m_keybackType", KeyUp goes in as 1.0 and comes back as 1, KeyUp again. Such small whole numbers
// are exact in float.
void ReadKeyback(KeybackListener& r_component, const PrefabFields& r_fields) {
    r_component.m_suportAndroid = r_fields.Flag("m_suportAndroid", r_component.m_suportAndroid);
    r_component.m_keybackType =
        static_cast<KeybackType>(r_fields.Number("m_keybackType", static_cast<float>(r_component.m_keybackType)));
    r_component.m_suportIphone = r_fields.Flag("m_suportIphone", r_component.m_suportIphone);
    r_component.m_swipeType =
        static_cast<iPhoneSwipeType>(r_fields.Number("m_swipeType", static_cast<float>(r_component.m_swipeType)));
}

void ReadAlpha(ScrollContentAlphaFollower& r_component, const PrefabFields& r_fields) {
    r_component.m_positionMax = r_fields.Number("m_positionMax", r_component.m_positionMax);
}

// Runs during static initialization; the bool exists only to give the lambda a place to run. A new
// listener class needs its own line here before templates can name it. Nothing outside can refer
// to this file's contents, so a static library build must make the linker keep it.
const bool g_registered = [] {
    Register<ActiveVoice>(&ReadActiveVoice);
    Register<BackBlur>();
    Register<ButtonVoice>(&ReadVoice);
    Register<DialogDisplayAnimation>();
    Register<FixedIpx>();
    Register<FixedIpxToLayoutGroup>();
    Register<InputFieldClamp>();
    Register<InputFieldShouldHideMobileInput>();
    Register<KeybackListener>(&ReadKeyback);
    Register<KeyboardHeightFollower>();
    Register<ScrollContentAlphaFollower>(&ReadAlpha);
    Register<TextEmojiIgnore>();
    Register<TextEmojiSupport>();
    Register<TextMultipleLanguage>();
    Register<TextSetOSFont>();
    return true;
}();

}  // namespace
}  // namespace GAME
