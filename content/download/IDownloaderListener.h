#pragma once

#include <string>

namespace GAME {

// The owner of a transfer: progress, the outcome (the empty text meaning success) and whether
// the owner wants the transfer stopped. A listener ignores an outcome after its first.
class IDownloaderListener {
public:
    virtual ~IDownloaderListener() = default;
    virtual void OnUpdate(float r_process) = 0;
    virtual void OnComplete(const std::string& r_exception) = 0;
    virtual bool OnCancel() = 0;
};

}  // namespace GAME
