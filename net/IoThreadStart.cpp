// Socket completions run managed receivers (a TCP send outcome calls the game's receiver on the
// I/O thread), so the I/O threads run the host's thread-start hook like every other thread the
// host starts.
#include "core/async/ThreadStartHook.h"
#include "platform/sockets/IoThreads.h"

namespace VORODE::SOCKET {
namespace {

const bool g_ioThreadStart = (platform::sockets::IoThreads::SetStartHook(&core::ThreadStartHook::Run), true);

}  // namespace
}  // namespace VORODE::SOCKET
