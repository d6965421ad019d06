#pragma once

#include <functional>

// The root of the layer's classes, so that an event can name its sender.
class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
