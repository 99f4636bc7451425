#include "app/StartScreenView.h"

#include "boot/Main.h"
#include "bridges/UINativeTipsInter.h"

namespace app {

ScreenView ReadStartScreen() {
    ScreenView view;
    if (PROGRAM::Main* main = PROGRAM::Main::intance()) {
        using Step = PROGRAM::Main::Step;
        const PROGRAM::BootScreen& screen = main->screen();
        // Until the splash is over the step machine is not armed.
        view.splash = main->stepNext() == Step::NONE;
        if (main->stepCur() != Step::NONE) view.step = PROGRAM::Main::NameOf(main->stepCur());
        if (screen.loading.active) view.connecting = screen.loading.text;
        view.percent = screen.percent.text;
        view.downloadDone = screen.downloadDone;
        view.downloadTotal = screen.downloadTotal;
        view.storeAddress = screen.storeAddress;
    }
    if (GAME::UINativeTipsInter* panel = GAME::UINativeTipsInter::instance()) {
        if (panel->m_caption != nullptr) view.dialog = panel->m_caption->text;
        if (panel->m_caption_positive != nullptr) view.button = panel->m_caption_positive->text;
        if (view.dialog.empty()) view.dialog.assign(1, ' ');  // a panel without text still shows
    }
    return view;
}

}  // namespace app
