#include <csignal>
#include <string>
#include <vector>

#include "app/HostApp.h"

namespace {
extern "C" void OnSignal(int) { app::HostApp::RequestStop(); }
}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return app::HostApp().Run(arguments);
}
