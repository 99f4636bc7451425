// The call-table row "GAME.StreamingAssetsLoaderInter" / "Load" (arguments: the file name, whether
// to read bytes): the Android plug-in's reader. Like the plug-in class itself, the row is there
// only when the run has a Java side; otherwise callers read the packaged-content folder.
#include "content/streaming/StreamingAssetsLoaderInter.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/calltable/Parameter.h"
#include "platform/java/JavaBridge.h"

namespace GAME {
namespace {

const CallTableRow g_load(
    "GAME.StreamingAssetsLoaderInter", "Load",
    [](const core::Value&, std::span<const core::Value> r_params) {
        auto name = core::ConvertArgument<std::string>(InterClassHelperAdaptor::Arg(r_params, 0));
        bool isByte = core::ConvertArgument<bool>(InterClassHelperAdaptor::Arg(r_params, 1));
        return core::Value(
            std::make_shared<StreamingAssetsLoader::InfoTask>(StreamingAssetsLoaderInter::Load(name, isByte)));
    },
    [] { return platform::java::Current() != nullptr; });

}  // namespace
}  // namespace GAME
